#!/usr/bin/env bash
# The tool's bash completion against the tool itself: the commands of its --help, the options
# each command accepts (the tool refuses the others with status 2), and the language pack's
# languages. Usage: check-completion.sh <orvane-profile> <completion script> <Languages.txt>
set -uo pipefail
tool="$1"
# The completion asks the tool it completes for its commands.
PATH="$(cd "$(dirname "$tool")" && pwd):$PATH"
# shellcheck source=/dev/null
source "$2"
mapfile -t languages < <(tr -d '\r' <"$3" | sed '/^$/d')
failures=0

# complete WORD...: what the completion offers for the last word of "orvane-profile WORD...".
complete_words() {
    COMP_WORDS=(orvane-profile "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _orvane_profile
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

expect() {
    local what="$1" expected="$2" got="$3"
    if [ "$expected" != "$got" ]; then
        echo "FAIL: $what: expected [${expected//$'\n'/ }], got [${got//$'\n'/ }]"
        failures=$((failures + 1))
    fi
}

help="$("$tool" --help)"
# A command's line starts two spaces in; a description wrapped onto the next line starts further.
commands="$(sed -n '/^Commands:/,/^$/p' <<<"$help" | awk 'NR > 1 && /^  [^ ]/ { print $1 }' | sort)"
[ -n "$commands" ] || { echo "FAIL: no commands in --help"; exit 1; }
expect "commands" "$commands" "$(complete_words "")"
expect "commands after --profile" "$commands" "$(complete_words --profile x "")"
expect "languages" "$(printf '%s\n' "${languages[@]}" | sort)" "$(complete_words --language "")"

# Per command: the options the completion offers are exactly those the tool accepts.
offered_anywhere=""
declare -A arguments=([show]="" [achieve]="0" [unachieve]="0" [set-value]="8 1" [locate]="" [restore]="" [apply]="x")
for command in $commands; do
    accepted=()
    # An option that takes a value is tried with one.
    for option in --json --verbose --all --dry-run --force --quiet --from=backup --replace; do
        # shellcheck disable=SC2206 # the arguments are words
        args=(${arguments[$command]})
        [ "$option" = --all ] && args=()
        "$tool" --profile /nonexistent/Profile.MassEffectProfile "$command" "${args[@]}" "$option" >/dev/null 2>&1
        [ $? -eq 2 ] || accepted+=("${option%%=*}")
    done
    # shellcheck disable=SC2206
    words=($command ${arguments[$command]})
    offered="$(complete_words "${words[@]}" -- | grep -vx -- '--profile\|--language')"
    expect "options of $command" "$(printf '%s\n' "${accepted[@]}" | sort)" "$offered"
    offered_anywhere+="$offered"$'\n'
done

# The IDs offered for an edit are the ones the tool takes, each of 0 to 46 tried.
for command in achieve unachieve set-value; do
    offered="$(complete_words "$command" "")"
    for id in $(seq 0 46); do
        # set-value takes a VALUE after the ID.
        args=("$id")
        [ "$command" = set-value ] && args+=(1)
        "$tool" --profile /nonexistent/Profile.MassEffectProfile "$command" "${args[@]}" >/dev/null 2>&1
        taken=$([ $? -ne 2 ] && echo yes || echo no)
        shown=$(grep -qx -- "$id" <<<"$offered" && echo yes || echo no)
        [ "$taken" = "$shown" ] || {
            echo "FAIL: $command $id: taken by the tool: $taken, offered: $shown"
            failures=$((failures + 1))
        }
    done
done

# Every long option of --help is offered before the command or after one.
offered_anywhere+="$(complete_words --)"
for option in $(sed -n '/^Options:/,/^$/p' <<<"$help" | grep -oE -- '--[a-z-]+' | sort -u); do
    grep -qx -- "$option" <<<"$offered_anywhere" ||
        { echo "FAIL: --help lists $option, the completion never offers it"; failures=$((failures + 1)); }
done

[ "$failures" -eq 0 ] && echo "completion matches the tool"
exit "$((failures > 0))"
