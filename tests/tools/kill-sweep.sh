#!/usr/bin/env bash
# Kills the command-line tool at each system call of an edit, one run per call, then opens the
# profile again as the next run of either program would. After every kill the profile must be
# the one before the edit or the fully edited one, the backup and the original whole copies of
# earlier states, and nothing else left beside them.
#   kill-sweep.sh TOOL PROFILE
set -euo pipefail

tool="$1"
source_profile="$2"
command -v strace >/dev/null || { echo "kill-sweep: strace is not installed" >&2; exit 1; }
# LeakSanitizer cannot run under ptrace; the suites check for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
folder="$work/save"
profile="$folder/Profile.MassEffectProfile"
edit=(achieve --all --profile "$profile")

# The state before the swept edit: one earlier edit, so that a backup and the original exist.
fresh_copy() {
    rm -rf "$folder"
    mkdir "$folder"
    cp "$source_profile" "$profile"
    "$tool" achieve 1 --profile "$profile" >/dev/null 2>&1
}

fresh_copy
cp "$profile" "$work/before"
cp "$source_profile" "$work/first"
strace -o "$work/trace" -qq "$tool" "${edit[@]}" >/dev/null 2>&1
cp "$profile" "$work/after"
if cmp -s "$work/before" "$work/after"; then
    echo "kill-sweep: the edit changed nothing" >&2
    exit 1
fi

# The calls from the first look at the profile's folder to the end, each named with how many
# calls of that name came before it, as strace counts them for when=.
mapfile -t points < <(awk -v p="$profile" '
    { name = $1; sub(/\(.*/, "", name); if (name ~ /^[a-z0-9_]+$/) seen[name]++ }
    index($0, p) && !start { start = 1 }
    start && name ~ /^[a-z0-9_]+$/ { print name " " seen[name] }' "$work/trace")
[ ${#points[@]} -gt 0 ] || { echo "kill-sweep: no system calls found for the edit" >&2; exit 1; }

tried=0 killed=0 failures=0
for point in "${points[@]}"; do
    read -r name nth <<<"$point"
    fresh_copy
    tried=$((tried + 1))
    # Run from a shell of its own, which reports the status without a "Killed" line.
    status="$(sh -c '"$@" >/dev/null 2>&1; echo $?' _ strace -qq -o /dev/null -e trace="$name" \
        -e inject="$name":signal=KILL:when="$nth" "$tool" "${edit[@]}")"
    [ "$status" -eq 137 ] && killed=$((killed + 1))
    # The next open finishes or clears what the kill left.
    "$tool" show --profile "$profile" >/dev/null 2>&1 || true

    problem=""
    if ! cmp -s "$profile" "$work/before" && ! cmp -s "$profile" "$work/after"; then
        problem="the profile is neither the one before the edit nor the edited one"
    elif ! cmp -s "$profile.backup" "$work/first" && ! cmp -s "$profile.backup" "$work/before"; then
        problem="the backup is no earlier state of the profile"
    elif ! cmp -s "$profile.original" "$work/first"; then
        problem="the original changed"
    elif [ "$(find "$folder" -mindepth 1 | wc -l)" -ne 3 ]; then
        problem="left behind: $(cd "$folder" && ls -A | tr '\n' ' ')"
    fi
    if [ -n "$problem" ]; then
        echo "kill-sweep: killed at $name call $nth: $problem" >&2
        failures=$((failures + 1))
    fi
done

echo "kill-sweep: $tried kill points tried, $killed runs killed, $failures inconsistent"
[ "$failures" -eq 0 ] && [ "$killed" -gt 0 ]
