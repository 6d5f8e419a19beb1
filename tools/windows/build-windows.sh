#!/usr/bin/env bash
# The Windows build: both programs and the whole test suite cross-built with mingw-w64 against the
# cached static Qt and libzip (tools/windows/build-qt.sh), the suite run under Wine and Xvfb, and
# the portable zip and the installer packed.
#   tools/windows/build-windows.sh          build what is missing, test, pack
#   tools/windows/build-windows.sh --test   only when the cached Qt is there: build and test
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${WINDOWS_BUILD_DIR:-$ROOT/build-windows}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
PREFIX="$BUILD/wine-prefix"
RUN="$ROOT/tools/windows/wine-run.sh"

skip() {
    echo "Windows suite skipped: $1; run ./build.sh windows once to enable it."
    exit 0
}
if [ "${1:-}" = "--test" ]; then
    for tool in x86_64-w64-mingw32-g++-posix wine Xvfb; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
fi
prefixes="$("$ROOT/tools/windows/build-qt.sh" --path)"
qt="${prefixes%%;*}"
if [ "${1:-}" = "--test" ] && [ ! -e "$qt/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    skip "no cached Windows Qt in $qt"
fi
prefixes="$(JOBS="${QT_JOBS:-$JOBS}" "$ROOT/tools/windows/build-qt.sh" | tail -1)"

# No Mono or Gecko installer prompts, and no menu entries or file types that Wine's menu builder
# would write to the host's home, as it does once a program first runs in a new prefix.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
# The build's own Wine prefix, made before anything runs in it, so that parallel first runs do
# not race to create it. A first start that did not finish leaves a prefix without its system
# files, in which no program starts: it is made again, and a second failure is told.
prefix_ready() {
    [ -e "$PREFIX/system.reg" ] && [ -e "$PREFIX/drive_c/windows/system32/kernel32.dll" ]
}
make_prefix() {
    WINEPREFIX="$PREFIX" wineserver -k 2>/dev/null || true
    rm -rf "$PREFIX" && mkdir -p "$PREFIX" && WINEPREFIX="$PREFIX" WINEDEBUG=-all wineboot --init &&
        WINEPREFIX="$PREFIX" wineserver --wait
}
if ! prefix_ready; then
    make_prefix >/dev/null 2>&1 || true
    prefix_ready || make_prefix || true
    prefix_ready || { echo "Wine could not make its prefix in $PREFIX" >&2; exit 1; }
fi
# No test reaches the host's home through a user folder: the build's prefix and those the suite
# made from it keep their own.
for prefix in "$PREFIX" "$BUILD"/wine-prefixes/*/; do
    [ -d "$prefix/drive_c/users" ] && "$ROOT/tools/windows/own-user-folders.sh" "$prefix"
done
# Xvfb runs no window manager, and Wine lets a managed window take the focus only after waiting
# for one: every window test waited about two seconds for it. Unmanaged windows get it at once.
if ! grep -q '^"Managed"="N"' "$PREFIX/user.reg"; then
    WINEPREFIX="$PREFIX" WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
        >/dev/null 2>&1 || { echo "Wine could not run reg in $PREFIX" >&2; exit 1; }
    WINEPREFIX="$PREFIX" wineserver --wait
fi

ORVANE_WINDOWS_PREFIXES="$prefixes" cmake -S "$ROOT" -B "$BUILD" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefixes" -DCMAKE_CROSSCOMPILING_EMULATOR="$RUN;$PREFIX" \
    -DORVANE_BUILD_BENCH=OFF -DORVANE_WINE_PREFIX="$PREFIX"
cmake --build "$BUILD" --parallel "$JOBS"

# The window tests use Qt's windows platform plugin, which under Wine needs an X display.
"$ROOT/tools/windows/with-display.sh" "$ROOT/tools/windows/run-suite.sh" "$BUILD" "$PREFIX" "$JOBS"
[ "${1:-}" = "--test" ] && exit 0

# The portable download: both programs, the players' README and the licence, nothing to install.
# The build staged them (cmake/Windows.cmake) and made the installer from the same files.
version="$(sed -n 's/^#define ORVANE_VERSION "\(.*\)"$/\1/p' "$BUILD/generated/BuildInfo.h")"
name="orvane-profile-editor-$version-windows-x64"
rm -f "$BUILD/$name.zip"
(cd "$BUILD/package" && cmake -E tar cf "$BUILD/$name.zip" --format=zip "$name")
echo "Wrote $BUILD/$name.zip"
if [ -e "$BUILD/$name-setup.exe" ]; then
    echo "Wrote $BUILD/$name-setup.exe"
else
    echo "No installer: makensis (Debian's nsis) is not installed" >&2
    exit 1
fi
