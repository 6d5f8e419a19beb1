# bash completion for orvane-profile: its commands, the options each takes, the languages of
# --language, files for --profile and achievement IDs for the edits. The commands, their options
# and their arguments come from the tool's own table (--list-commands), read once a shell.

_orvane_profile()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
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

    # A line a command: its name, its options (a value's placeholder after "=") and the
    # placeholders of its arguments, split by colons; "-" stands for the line without a name,
    # the options that go before any command.
    if [ -z "${_orvane_profile_table:-}" ]; then
        _orvane_profile_table=$("${COMP_WORDS[0]}" --list-commands 2>/dev/null) || return
    fi
    local -A options=() arguments=()
    local name offered placeholders valued=" " commands=""
    while IFS=: read -r name offered placeholders; do
        options[${name:--}]=$offered
        arguments[${name:--}]=$placeholders
        [ -n "$name" ] && commands+="$name "
    done <<<"$_orvane_profile_table"
    local -a every
    read -r -a every <<<"${options[*]}"
    for offered in "${every[@]}"; do
        [[ $offered == *=* ]] && valued+="${offered%%=*} "
    done

    # The command is the first word that is neither an option nor the value of one.
    local i command="" count=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        -*) [[ $valued == *" ${COMP_WORDS[i]} "* ]] && ((i++)) ;;
        *)
            if [ -z "$command" ]; then
                command=${COMP_WORDS[i]}
            else
                ((count++))
            fi
            ;;
        esac
    done
    [ -n "${options[${command:--}]+set}" ] || return

    local words=""
    if [ -z "$command" ]; then
        words=$commands
    else
        # The placeholder of the word being typed; one that ends in "..." stands for the rest.
        local -a expected
        read -r -a expected <<<"${arguments[$command]}"
        local here=${expected[count]:-}
        [ -z "$here" ] && [ ${#expected[@]} -gt 0 ] && [[ ${expected[-1]} == *... ]] && here=${expected[-1]}
        case ${here%...} in
        # The game does not use achievement 24.
        ID) words=$(seq 0 23; seq 25 45) ;;
        SOURCE)
            if [[ $cur != -* ]]; then
                compopt -o filenames 2>/dev/null
                mapfile -t COMPREPLY < <(compgen -f -- "$cur")
                return
            fi
            ;;
        esac
    fi
    if [[ $cur == -* ]]; then
        local -a names
        read -r -a names <<<"${options[${command:--}]}"
        mapfile -t COMPREPLY < <(compgen -W "${names[*]%%=*}" -- "$cur")
    else
        mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
    fi
}
complete -F _orvane_profile orvane-profile
