# bash completion for orvane-profile: its commands, the options each takes, the languages of
# --language, files for --profile and achievement IDs for the edits.

_orvane_profile()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local commands="show achieve unachieve set-value locate restore apply"
    local global="--profile --language --help --help-all --version"
    COMPREPLY=()

    case $prev in
    --profile)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
        ;;
    --language)
        mapfile -t COMPREPLY < <(compgen -W "English Russian" -- "$cur")
        return
        ;;
    --from)
        mapfile -t COMPREPLY < <(compgen -W "backup original" -- "$cur")
        return
        ;;
    esac

    # The command is the first word that is neither an option nor the value of one.
    local i command="" arguments=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        --profile | --language | --from) ((i++)) ;;
        -*) ;;
        *)
            if [ -z "$command" ]; then
                command=${COMP_WORDS[i]}
            else
                ((arguments++))
            fi
            ;;
        esac
    done

    # The game does not use achievement 24.
    local options words="" ids
    ids=$(seq 0 23; seq 25 45)
    case $command in
    "") options=$global words=$commands ;;
    show) options="--json --profile --language" ;;
    achieve | unachieve) options="--all --dry-run --force --quiet --profile --language" words=$ids ;;
    set-value)
        options="--dry-run --force --quiet --profile --language"
        [ "$arguments" -eq 0 ] && words=$ids
        ;;
    locate) options="--profile --language" ;;
    restore) options="--from --dry-run --force --quiet --profile --language" ;;
    apply)
        options="--replace --dry-run --force --quiet --profile --language"
        if [ "$arguments" -eq 0 ] && [[ $cur != -* ]]; then
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
        fi
        ;;
    *) return ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    else
        mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
    fi
}
complete -F _orvane_profile orvane-profile
