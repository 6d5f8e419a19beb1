#!/usr/bin/env bash
# Runs the Windows build's CTest suite under Wine, on the X display it is given:
#   run-suite.sh BUILD PREFIX JOBS
# Wine starts its services (the wine server, services.exe and the drivers it loads) with the first
# program that runs in a prefix, and they inherit that program's standard output: the tests that
# happened to come first then lasted until the services quit, minutes later, as CTest waits for
# the end of their output. Started here first, with their output going nowhere, they serve the
# whole suite and are stopped after it.
set -euo pipefail

build="$1"
prefix="$2"
jobs="$3"
run="$(cd "$(dirname "$0")" && pwd)/wine-run.sh"

WINEPREFIX="$prefix" wineserver -p
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true' EXIT
"$run" "$prefix" cmd /c exit </dev/null >/dev/null 2>&1 || true
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
