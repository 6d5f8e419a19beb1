#!/usr/bin/env bash
# The players' READMEs, in pairs of one text in English and the same in Russian:
#   check-readmes.sh TOOL ENGLISH RUSSIAN [ENGLISH RUSSIAN...]
# Each is plain UTF-8 text that a plain text editor shows whole (no Markdown links or pictures,
# lines of 78 characters at most), the Russian one is in Russian, both of a pair show the same
# command lines, and each command line names a command or option that TOOL's --help has.
set -uo pipefail
export LC_ALL=C.UTF-8
tool="$1"
shift
help="$("$tool" --help)"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The command lines: two spaces, the tool's name and its arguments, up to the description.
commands() {
    tr -d '\r' <"$1" | sed -n 's/^  \(orvane-profile\( [^ ]\+\)*\)  .*$/\1/p'
}

check_text() {
    local file="$1" line number=0
    [ -s "$file" ] || { fail "$file is missing or empty"; return; }
    iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || fail "$file is not UTF-8"
    grep -q -e '!\[' -e '](' "$file" && fail "$file has Markdown links or pictures"
    while IFS= read -r line; do
        number=$((number + 1))
        line="${line%$'\r'}"
        line="${line#$'\xef\xbb\xbf'}"
        [ "${#line}" -le 78 ] || fail "$file:$number is ${#line} characters long"
    done <"$file"
    local command word
    while IFS= read -r command; do
        word="$(cut -d' ' -f2 <<<"$command")"
        case "$word" in
        /\?) word=--help ;;
        esac
        grep -q -E -- "^  (-[^ ,]+, )*$word( |,|$)" <<<"$help" || fail "$file names '$command', which the tool has not"
    done < <(commands "$file")
    [ -n "$(commands "$file")" ] || fail "$file shows no command line"
}

while [ $# -ge 2 ]; do
    english="$1" russian="$2"
    shift 2
    check_text "$english"
    check_text "$russian"
    # At least one line in ten in Cyrillic letters: the text is Russian, not a copy of the English.
    lines="$(grep -c . "$russian")"
    cyrillic="$(grep -c -P '\p{Cyrillic}' "$russian")"
    [ $((cyrillic * 10)) -ge "$lines" ] || fail "$russian has $cyrillic lines in Russian of $lines"
    [ "$(commands "$english")" = "$(commands "$russian")" ] ||
        fail "$english and $russian show different command lines"
    cmp -s "$english" "$russian" && fail "$english and $russian are the same"
done
[ $# -eq 0 ] || fail "a README without its Russian one: $1"
[ "$failures" -eq 0 ] && echo "the players' READMEs read whole, in both languages, with the tool's commands"
exit $((failures > 0))
