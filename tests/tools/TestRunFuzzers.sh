#!/usr/bin/env bash
# The fuzz runner's verdict: a run without a failure succeeds, a fuzzer that crashes fails the run
# and its input is kept. Usage: TestRunFuzzers.sh <run-fuzzers.sh> <fuzzer that aborts on the marker>
set -euo pipefail

runner="$(realpath "$1")"
harness="$(realpath "$2")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# One list per case: the harness over a seed folder of its own.
make_case() {
    local name="$1" seed="$2"
    mkdir -p "$name/corpus" "$name/seeds"
    printf '%s' "$seed" >"$name/seeds/seed"
    printf '%s|%s|%s|%s\n' "$harness" "$scratch/$name/corpus" "$scratch/$name/seeds" "-runs=500 -seed=1" \
        >"$name/fuzzers.txt"
}

make_case clean "harmless input"
"$runner" clean/fuzzers.txt 5 >clean/out 2>&1 || { cat clean/out; fail "a clean run failed"; }

make_case crash "orvane-abort-marker"
# The crashing fuzzer comes first: the run must stop there, before the clean one.
cat clean/fuzzers.txt >>crash/fuzzers.txt
status=0
"$runner" crash/fuzzers.txt 5 >crash/out 2>&1 || status=$?
cat crash/out
[ "$status" -ne 0 ] || fail "a crashing fuzzer left the run successful"
grep -q "failed with exit status" crash/out || fail "the failure is not named"
[ "$(grep -c '^== ' crash/out)" -eq 1 ] || fail "the run went on after the crash"
[ -n "$(find crash/crashes -name '*crash-*' -type f)" ] || fail "the crashing input was not kept"
[ -z "$(find . -maxdepth 1 -name 'crash-*')" ] || fail "the crashing input landed in the working folder"
echo "PASS"
