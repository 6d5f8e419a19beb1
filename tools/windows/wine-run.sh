#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, in the build's own Wine prefix:
#   wine-run.sh PREFIX PROGRAM.exe [ARGS...]
# The build uses it as its cross-compiling emulator, for the tools it runs and for every test.
set -euo pipefail
export WINEPREFIX="$1"
shift
# A test that changes the registry runs in a prefix of its own, so that the others cannot undo its
# change meanwhile (Wine rewrites the "Shell Folders" key whenever a program asks for a folder).
# It is made from the build's prefix: the files linked, the registry copied. The users' temporary
# folders are left empty: tests running in the build's prefix meanwhile make and remove files there.
# So do those tests elsewhere in it, and their Wine server, which saves the registry through files
# "reg*.tmp" that are gone a moment later: a copy that met a file going is made again.
copy_prefix() { # FROM TO
    rm -rf "$2" && mkdir -p "$2" || return 1
    (cd "$1" && find . -mindepth 1 -path './drive_c/users/*/Temp/*' -prune -o -type d -print0) |
        (cd "$2" && xargs -0 mkdir -p) || return 1
    (cd "$1" && find . \( -path './drive_c/users/*/Temp/*' -o -path './reg*.tmp' \) -prune -o ! -type d -print0 |
        xargs -0 --no-run-if-empty cp -P -l --parents -t "$2") || return 1
    for reg in "$1"/*.reg; do
        rm -f "$2/${reg##*/}" && cp "$reg" "$2/" || return 1
    done
}
if [ -n "${ORVANE_TEST_WINEPREFIX:-}" ]; then
    if [ ! -e "$ORVANE_TEST_WINEPREFIX/system.reg" ]; then
        rm -rf "$ORVANE_TEST_WINEPREFIX"
        copy_prefix "$WINEPREFIX" "$ORVANE_TEST_WINEPREFIX.tmp" 2>/dev/null ||
            copy_prefix "$WINEPREFIX" "$ORVANE_TEST_WINEPREFIX.tmp" 2>/dev/null ||
            copy_prefix "$WINEPREFIX" "$ORVANE_TEST_WINEPREFIX.tmp"
        "$(dirname "$0")/own-user-folders.sh" "$ORVANE_TEST_WINEPREFIX.tmp"
        mv "$ORVANE_TEST_WINEPREFIX.tmp" "$ORVANE_TEST_WINEPREFIX"
    fi
    export WINEPREFIX="$ORVANE_TEST_WINEPREFIX"
fi
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer prompts: the programs need neither. No menu entries or file types in
# the host's home either, which Wine's menu builder makes for a prefix and what is installed in it.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=}"
# Qt on Windows sends test logs and warnings to the debugger unless a console is attached; under
# Wine the output is a pipe, so ask for it there.
export QT_FORCE_STDERR_LOGGING=1
# Wine keeps the host's QT_* variables from Windows programs and hands on WINEQT_* ones as QT_*.
while IFS='=' read -r name _; do
    case "$name" in QT_*) export "WINE$name=${!name}" ;; esac
done < <(env)
exec wine "$@"
