#!/usr/bin/env bash
# Runs a command on an X display of its own, a 1024 x 768 Xvfb, and stops the server after it:
#   with-display.sh COMMAND [ARGS...]
# Xvfb takes a free display number itself (-displayfd): on a shared machine a number chosen
# beforehand may be taken meanwhile, and a test would then type into another program's window.
set -euo pipefail

scratch="$(mktemp -d)"
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$scratch"' EXIT
display=""
read -r display <"$scratch/display" || true
[ -n "$display" ] || { echo "with-display: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$display" "$@"
