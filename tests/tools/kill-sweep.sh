#!/usr/bin/env bash
# Kills the command-line tool at each system call of an edit, one run per call, then opens the
# profile again as the next run of either program would. After every kill the profile must be
# the one before the edit or the fully edited one, the backup and the original whole copies of
# earlier states, and nothing else left beside them. A restore, or an apply of the backup, must
# besides never lose the state it takes: the profile or the backup holds it after every kill.
#   kill-sweep.sh TOOL PROFILE
# KILL_SWEEP_EDIT is the edit swept: achieve (every achievement ticked, the default), restore
# (from the backup) or apply (the backup, replacing). KILL_SWEEP_LAYOUT is the save folder's:
# plain, linked (reached through a link to it), read-only (it takes no new file) or hard-linked
# (the profile has a second name in another folder, through which the next open goes).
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

read -r -a runner <<<"${KILL_SWEEP_RUNNER:-}"
layout="${KILL_SWEEP_LAYOUT:-plain}"
case "$layout" in plain | linked | read-only | hard-linked) ;; *) echo "kill-sweep: no layout '$layout'" >&2; exit 1 ;; esac
edit="${KILL_SWEEP_EDIT:-achieve}"
case "$edit" in achieve | restore | apply) ;; *) echo "kill-sweep: no edit '$edit'" >&2; exit 1 ;; esac
if [ "$layout" = read-only ] && [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || { echo "kill-sweep: setpriv is needed to run as nobody" >&2; exit 1; }
    # Nobody runs a copy of the tool from a folder it may enter, in the system's shared temporary
    # folder: the build's folder and a TMPDIR of root's own may be closed to it.
    work="$(mktemp -d -p /tmp)"
    chmod 755 "$work"
    mkdir "$work/bin"
    cp "$tool" "$work/bin/"
    tool="$work/bin/$(basename "$tool")"
    chmod 755 "$work/bin" "$tool"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    work="$(mktemp -d)"
    as_user=()
fi
trap 'rm -rf "$work"' EXIT
# Every run has a folder of its own, named alike, so that runs can go side by side
# (KILL_SWEEP_JOBS at once) and each passes the same path to the same calls.
run_of() { printf '%s/runs/%04d' "$work" "$1"; }
folder_of() { printf '%s/save' "$(run_of "$1")"; }
# The program as a run starts it: with the run's own state folder, as nobody where asked.
start_in() { env XDG_STATE_HOME="$1/state" "${as_user[@]}" "${runner[@]}" "$tool" "${@:2}"; }
named_of() {
    local path="$1/Profile.MassEffectProfile"
    [ -n "${KILL_SWEEP_DRIVE:-}" ] && path="$KILL_SWEEP_DRIVE${path//\//\\}"
    printf '%s' "$path"
}

# The swept edit's words, for the save folder `$1`.
edit_of() {
    case "$edit" in
    achieve) printf '%s\n' achieve --all ;;
    restore) printf '%s\n' restore ;;
    apply) printf '%s\n' apply "$(named_of "$1").backup" --replace ;;
    esac
}
# The name the next open goes through: the profile's other name where it has one.
reopen_name() {
    if [ "$layout" = hard-linked ]; then named_of "$(dirname "$1")/other"; else named_of "$1"; fi
}

# The state before the swept edit: one earlier edit, so that a backup and the original exist.
mkdir -p "$work/state"
cp "$source_profile" "$work/state/Profile.MassEffectProfile"
# Every edit here goes with --force: the sweep is about the save, and a stand-in for the game that
# another suite on the same machine runs must not stop it. Backups and journals can be made in every
# layout, so --force answers no question the sweep would not answer alike.
"${runner[@]}" "$tool" achieve 1 --force --profile "$(named_of "$work/state")" >/dev/null 2>&1 ||
    { echo "kill-sweep: the first edit failed" >&2; exit 1; }
# A run's folder with the profile and its copies in the state before the edit, in the layout asked for.
fresh_copy() {
    local run
    run="$(dirname "$1")"
    clear_run "$run"
    mkdir -p "$run/state"
    if [ "$layout" = linked ]; then
        mkdir "$run/real"
        ln -s real "$1"
    else
        mkdir "$1"
    fi
    cp -p "$work/state"/* "$1/"
    if [ "$layout" = hard-linked ]; then
        mkdir "$run/other"
        ln "$1/Profile.MassEffectProfile" "$run/other/Profile.MassEffectProfile"
    fi
    if [ "$layout" = read-only ]; then
        [ ${#as_user[@]} -eq 0 ] || chown -R 65534:65534 "$run"
        chmod 555 "$1"
    fi
}
clear_run() {
    [ -d "$1" ] && chmod -R u+w "$1"
    rm -rf "$1"
}
# Journals a run left in its state folder.
state_journals() { find "$1/state" -type f 2>/dev/null | wc -l; }

folder="$(folder_of 0)"
profile="$folder/Profile.MassEffectProfile"
fresh_copy "$folder"
cp "$profile" "$work/before"
cp "$source_profile" "$work/first"
mapfile -t edit_words < <(edit_of "$folder")
strace -o "$work/trace" -qq env XDG_STATE_HOME="$(run_of 0)/state" "${as_user[@]}" "${runner[@]}" "$tool" "${edit_words[@]}" \
    --force --quiet --profile "$(named_of "$folder")" >/dev/null 2>&1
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
    local run folder profile named status problem="" reopened="" try words
    run="$(run_of "$index")"
    folder="$(folder_of "$index")"
    profile="$folder/Profile.MassEffectProfile"
    named="$(named_of "$folder")"
    fresh_copy "$folder"
    mapfile -t words < <(edit_of "$folder")
    # Run from a shell of its own, which reports the status without a "Killed" line.
    status="$(sh -c '"$@" >/dev/null 2>&1; echo $?' _ strace -qq -o /dev/null -e trace="$name" \
        -e inject="$name":signal=KILL:when="$nth" env XDG_STATE_HOME="$run/state" "${as_user[@]}" "${runner[@]}" \
        "$tool" "${words[@]}" --force --quiet --profile "$named")"
    # The next open finishes or clears what the kill left, and must succeed. Under Wine the killed
    # program's handles can outlive it for a moment on a busy machine, so a profile still in use
    # is tried again; so is a run that ended without a word, as the tool names every failure of
    # its own and such an end is the runner's (seen under Wine on a busy machine).
    local code
    for try in 1 2 3; do
        code=0
        reopened="$(start_in "$run" show --profile "$(reopen_name "$folder")" 2>&1 >/dev/null)" || code=$?
        [ "$code" -eq 0 ] && reopened="" && break
        [ -n "$reopened" ] || reopened="no message (exit status $code)"
        case "$reopened" in *"in use by another program"* | "no message"*) sleep "$try" ;; *) break ;; esac
    done

    # A file with two names is opened by both in turn, each removing what a save through it left.
    if [ -z "$reopened" ] && [ "$layout" = hard-linked ]; then
        reopened="$(start_in "$run" show --profile "$named" 2>&1 >/dev/null)" && reopened=""
    fi

    if [ -n "$reopened" ]; then
        problem="the next open failed: $reopened"
    elif ! cmp -s "$profile" "$work/before" && ! cmp -s "$profile" "$work/after"; then
        problem="the profile is neither the one before the edit nor the edited one"
    elif ! cmp -s "$profile.backup" "$work/first" && ! cmp -s "$profile.backup" "$work/before"; then
        problem="the backup is no earlier state of the profile"
    elif [ "$edit" != achieve ] && ! cmp -s "$profile" "$work/after" && ! cmp -s "$profile.backup" "$work/after"; then
        problem="the state being restored is neither in the profile nor in the backup"
    elif ! cmp -s "$profile.original" "$work/first"; then
        problem="the original changed"
    elif [ "$(find -H "$folder" -mindepth 1 | wc -l)" -ne 3 ]; then
        problem="left behind: $(cd "$folder" && ls -A | tr '\n' ' ')"
    elif [ "$layout" = hard-linked ] && [ "$(find "$run/other" -mindepth 1 ! -name '*.backup' | wc -l)" -ne 1 ]; then
        problem="left beside the other name: $(cd "$run/other" && ls -A | tr '\n' ' ')"
    elif [ -e "$run/other/Profile.MassEffectProfile.backup" ] && ! cmp -s "$run/other/Profile.MassEffectProfile.backup" "$work/before"; then
        # A restore finished through the other name keeps the state before it beside that name.
        problem="the backup beside the other name is not the profile before the edit"
    elif [ "$(state_journals "$run")" -ne 0 ]; then
        problem="a journal left in the state folder"
    fi
    {
        [ "$status" -eq 137 ] && echo killed || echo ran
        [ -z "$problem" ] || echo "killed at $name call $nth: $problem"
    } >"$work/results/$index"
    clear_run "$run"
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

echo "kill-sweep ($layout, $edit): $tried kill points tried, $killed runs killed, $failures inconsistent"
[ "$failures" -eq 0 ] && [ "$killed" -gt 0 ]
