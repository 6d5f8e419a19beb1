#!/usr/bin/env bash
# Kills the command-line tool at each system call of an edit, one run per call, then opens the
# profile again as the next run of either program would. After every kill the profile must be
# the one before the edit or the fully edited one, the backup and the original whole copies of
# earlier states, and nothing else left beside them.
#   kill-sweep.sh TOOL PROFILE
# A Windows build runs through Wine: KILL_SWEEP_RUNNER holds the words that start it, and the tool
# is given the profile by its name on Wine's drive KILL_SWEEP_DRIVE (the host's root). Where
# KILL_SWEEP_CALLS names system calls, only those are kill points: the calls that change what is
# on the disk, since a kill between two of them leaves what a kill at the next one leaves.
set -euo pipefail

tool="$1"
source_profile="$2"
command -v strace >/dev/null || { echo "kill-sweep: strace is not installed" >&2; exit 1; }
# LeakSanitizer cannot run under ptrace; the suites check for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
read -r -a runner <<<"${KILL_SWEEP_RUNNER:-}"
# Every run has a folder of its own, named alike, so that runs can go side by side
# (KILL_SWEEP_JOBS at once) and each passes the same path to the same calls.
folder_of() { printf '%s/runs/%04d/save' "$work" "$1"; }
named_of() {
    local path="$1/Profile.MassEffectProfile"
    [ -n "${KILL_SWEEP_DRIVE:-}" ] && path="$KILL_SWEEP_DRIVE${path//\//\\}"
    printf '%s' "$path"
}

# The state before the swept edit: one earlier edit, so that a backup and the original exist.
mkdir -p "$work/state"
cp "$source_profile" "$work/state/Profile.MassEffectProfile"
"${runner[@]}" "$tool" achieve 1 --profile "$(named_of "$work/state")" >/dev/null 2>&1
fresh_copy() {
    rm -rf "$1"
    mkdir -p "$1"
    cp -p "$work/state"/* "$1/"
}

folder="$(folder_of 0)"
profile="$folder/Profile.MassEffectProfile"
fresh_copy "$folder"
cp "$profile" "$work/before"
cp "$source_profile" "$work/first"
strace -o "$work/trace" -qq "${runner[@]}" "$tool" achieve --all --quiet --profile "$(named_of "$folder")" >/dev/null 2>&1
cp "$profile" "$work/after"
if cmp -s "$work/before" "$work/after"; then
    echo "kill-sweep: the edit changed nothing" >&2
    exit 1
fi

# The calls from the first look at the profile's folder to the end, each named with how many
# calls of that name came before it, as strace counts them for when=.
mapfile -t points < <(awk -v p="$profile" -v only=" ${KILL_SWEEP_CALLS:-} " '
    { name = $1; sub(/\(.*/, "", name); if (name ~ /^[a-z0-9_]+$/) seen[name]++ }
    index($0, p) && !start { start = 1 }
    start && name ~ /^[a-z0-9_]+$/ && (only == "  " || index(only, " " name " ")) { print name " " seen[name] }' "$work/trace")
[ ${#points[@]} -gt 0 ] || { echo "kill-sweep: no system calls found for the edit" >&2; exit 1; }

# One kill point: its result, "killed" or "ran", then what is wrong, if anything, in the file
# results/INDEX.
sweep_point() {
    local index="$1" name="$2" nth="$3"
    local folder profile named status problem="" reopened="" try
    folder="$(folder_of "$index")"
    profile="$folder/Profile.MassEffectProfile"
    named="$(named_of "$folder")"
    fresh_copy "$folder"
    # Run from a shell of its own, which reports the status without a "Killed" line.
    status="$(sh -c '"$@" >/dev/null 2>&1; echo $?' _ strace -qq -o /dev/null -e trace="$name" \
        -e inject="$name":signal=KILL:when="$nth" "${runner[@]}" "$tool" achieve --all --quiet --profile "$named")"
    # The next open finishes or clears what the kill left, and must succeed. Under Wine the killed
    # program's handles can outlive it for a moment on a busy machine, so a profile still in use
    # is tried again.
    for try in 1 2 3; do
        reopened="$("${runner[@]}" "$tool" show --profile "$named" 2>&1 >/dev/null)" && reopened="" && break
        [ -n "$reopened" ] || reopened="no message"
        case "$reopened" in *"in use by another program"*) sleep "$try" ;; *) break ;; esac
    done

    if [ -n "$reopened" ]; then
        problem="the next open failed: $reopened"
    elif ! cmp -s "$profile" "$work/before" && ! cmp -s "$profile" "$work/after"; then
        problem="the profile is neither the one before the edit nor the edited one"
    elif ! cmp -s "$profile.backup" "$work/first" && ! cmp -s "$profile.backup" "$work/before"; then
        problem="the backup is no earlier state of the profile"
    elif ! cmp -s "$profile.original" "$work/first"; then
        problem="the original changed"
    elif [ "$(find "$folder" -mindepth 1 | wc -l)" -ne 3 ]; then
        problem="left behind: $(cd "$folder" && ls -A | tr '\n' ' ')"
    fi
    {
        [ "$status" -eq 137 ] && echo killed || echo ran
        [ -z "$problem" ] || echo "killed at $name call $nth: $problem"
    } >"$work/results/$index"
    rm -rf "$folder"
}

mkdir -p "$work/results"
jobs_at_once="${KILL_SWEEP_JOBS:-1}"
index=0
for point in "${points[@]}"; do
    read -r name nth <<<"$point"
    index=$((index + 1))
    if [ "$jobs_at_once" -le 1 ]; then
        sweep_point "$index" "$name" "$nth"
    else
        while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do
            wait -n || true
        done
        sweep_point "$index" "$name" "$nth" &
    fi
done
wait

tried=0 killed=0 failures=0
for result in "$work/results"/*; do
    tried=$((tried + 1))
    [ "$(head -1 "$result")" = killed ] && killed=$((killed + 1))
    if [ "$(wc -l <"$result")" -gt 1 ]; then
        echo "kill-sweep: $(tail -n +2 "$result")" >&2
        failures=$((failures + 1))
    fi
done
[ "$tried" -eq "${#points[@]}" ] || { echo "kill-sweep: $tried of ${#points[@]} runs reported" >&2; exit 1; }

echo "kill-sweep: $tried kill points tried, $killed runs killed, $failures inconsistent"
[ "$failures" -eq 0 ] && [ "$killed" -gt 0 ]
