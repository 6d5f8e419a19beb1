#!/usr/bin/env bash
# Runs each fuzzer of a list for a while and fails as soon as one of them fails: a crash, a
# sanitizer report or a broken invariant. Usage: run-fuzzers.sh <list> <seconds>
# Each line of the list reads program|corpus folder|seed folder|libFuzzer flags. The input that
# made a fuzzer fail is kept in the folder "crashes" beside the list.
set -euo pipefail

list="$1"
seconds="$2"
crashes="$(cd "$(dirname "$list")" && pwd)/crashes"
mkdir -p "$crashes"

while IFS='|' read -r program corpus seeds flags; do
    [ -n "$program" ] || continue
    name="$(basename "$program")"
    echo "== $name: $seconds s"
    # Only libFuzzer's summary lines are shown. grep finding none is no failure, so under
    # pipefail the pipeline's status is the fuzzer's own.
    status=0
    # shellcheck disable=SC2086 # flags are separate words
    "$program" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/$name-" $flags \
        "$corpus" "$seeds" </dev/null 2>&1 |
        { grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added|==|SUMMARY|invariant|artifact_prefix)' || true; } ||
        status=$?
    if [ "$status" -ne 0 ]; then
        echo "$name failed with exit status $status; the failing input is kept in $crashes" >&2
        exit 1
    fi
    echo "corpus: $(find "$corpus" -type f | wc -l) inputs, seeds: $(find "$seeds" -type f | wc -l)"
done <"$list"
