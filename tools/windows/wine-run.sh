#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, in the build's own Wine prefix:
#   wine-run.sh PREFIX PROGRAM.exe [ARGS...]
# The build uses it as its cross-compiling emulator, for the tools it runs and for every test.
set -euo pipefail
export WINEPREFIX="$1"
shift
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer prompts: the programs need neither.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
