#!/usr/bin/env bash
# The user folders of the build's Wine prefix, and of a prefix made from it for a test, lie inside
# the prefix: no link leads from drive_c/users to the host's home (the temporary folders, which
# hold what tests make, apart), and what a program writes to its Documents or Desktop stays in the
# prefix.
#   user-folders-test.sh BUILD_PREFIX
set -euo pipefail

build_prefix="$(cd "$1" && pwd -P)"
run="$(cd "$(dirname "$0")/../../tools/windows" && pwd)/wine-run.sh"
work="$(mktemp -d)"
export ORVANE_TEST_WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
cleanup() {
    WINEPREFIX="$ORVANE_TEST_WINEPREFIX" wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The test's prefix is made on its first run.
"$run" "$build_prefix" cmd /c exit </dev/null >/dev/null 2>&1 || fail "no program runs in a test's prefix"
test_prefix="$(cd "$ORVANE_TEST_WINEPREFIX" && pwd -P)"

for prefix in "$build_prefix" "$test_prefix"; do
    [ -d "$prefix/drive_c/users" ] || fail "$prefix has no user folders"
    while IFS= read -r -d '' link; do
        target="$(readlink -f "$link" || true)"
        case "$target" in "$prefix"/*) ;; *) fail "$link leads out of the prefix, to '$target'" ;; esac
    done < <(find "$prefix/drive_c/users" -path '*/Temp' -prune -o -type l -print0)
done

# A file that a program puts in each of its folders lands in the test's prefix.
name="orvane-user-folders-$$.txt"
for folder in Documents Desktop Downloads Music Pictures Videos; do
    # Unquoted: Wine's cmd finds no path for a quoted redirection. None of these names has a space.
    "$run" "$build_prefix" cmd /c "echo probe> %USERPROFILE%\\$folder\\$name" </dev/null >/dev/null 2>&1 ||
        fail "nothing could be written to $folder"
    written="$(find "$test_prefix/drive_c/users" -path "*/$folder/$name" -type f | head -1)"
    [ -n "$written" ] || fail "what was written to $folder is not in the prefix"
    [ ! -e "$HOME/$folder/$name" ] && [ ! -e "$HOME/$name" ] || fail "what was written to $folder went to $HOME"
    rm -f "$written"
done
echo "user folders: inside the prefix"
