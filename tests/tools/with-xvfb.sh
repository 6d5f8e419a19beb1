#!/bin/bash
# Runs a command on an X server of its own, so that a suite meets the X platform's own key
# bindings (Ctrl+Q for Quit) that the offscreen platform lacks. Xvfb picks a free display itself
# and says which.
# usage: with-xvfb.sh COMMAND [ARGUMENTS...]
set -u
fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
exec 3>"$fifo_dir/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 >/dev/null 2>&1 &
server=$!
exec 3>&-
for _ in $(seq 100); do
    display=$(head -n 1 "$fifo_dir/display" 2>/dev/null)
    [ -n "$display" ] && break
    sleep 0.1
done
if [ -z "${display:-}" ]; then
    kill "$server" 2>/dev/null
    echo "Xvfb did not start" >&2
    exit 1
fi
# Under AddressSanitizer: libxkbcommon-x11 copies X's atom names, which end without a zero, with
# strndup and their length; that is allowed, but the strict string checks count it a read past
# the end. Only the X platform meets it.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
