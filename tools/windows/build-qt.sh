#!/usr/bin/env bash
# Builds, once, the static Qt and the static libzip that the Windows build links against, from
# Debian's own source packages of the versions the Linux build uses. Both go into a cache outside
# the work tree, keyed by version and compiler, so later runs reuse them.
#   tools/windows/build-qt.sh        build what is missing, then print the cache folder
#   tools/windows/build-qt.sh --path print the cache folder without building anything
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
TRIPLE=x86_64-w64-mingw32
JOBS="${QT_JOBS:-${JOBS:-8}}"
CACHE_ROOT="${ORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane}"

installed_version() { dpkg-query -W -f='${Version}' "$1"; }
# The upstream part of a Debian version: 6.4.2+dfsg-10 -> 6.4.2.
upstream() { local v="${1#*:}"; v="${v%-*}"; echo "${v%%[+~]*}"; }

QT_DEB_VERSION="$(installed_version qt6-base-dev)"
ZIP_DEB_VERSION="$(installed_version libzip-dev)"
GCC_VERSION="$($TRIPLE-g++-posix -dumpfullversion)"
KEY="$TRIPLE-gcc$GCC_VERSION"
QT_PREFIX="$CACHE_ROOT/qt-$(upstream "$QT_DEB_VERSION")-static-$KEY"
ZIP_PREFIX="$CACHE_ROOT/libzip-$(upstream "$ZIP_DEB_VERSION")-static-$KEY"

if [ "${1:-}" = "--path" ]; then
    echo "$QT_PREFIX;$ZIP_PREFIX"
    exit 0
fi

WORK="$CACHE_ROOT/work"
APT_DIR="$CACHE_ROOT/apt"
mkdir -p "$WORK" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial" "$APT_DIR/sources.list.d"

# A private apt configuration with deb-src entries for the system's own Debian mirror and suites,
# so that the system's sources stay as they are.
private_apt() {
    apt-get -o Dir::Etc::SourceList="$APT_DIR/sources.list" -o Dir::Etc::SourceParts="$APT_DIR/sources.list.d" \
        -o Dir::State::Lists="$APT_DIR/lists" -o Dir::Cache="$APT_DIR/cache" -o Debug::NoLocking=1 "$@"
}

write_sources() {
    local codename
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    # Every "deb" entry of the system, in one-line or deb822 form, as "URI SUITE COMPONENTS...".
    {
        grep -hE '^\s*deb\s' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
            sed -E 's/\[[^]]*\]//; s/^\s*deb\s+//' || true
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -e "$f" ] || continue
            awk 'BEGIN { RS = ""; FS = "\n" }
                 { types = uris = suites = comps = "";
                   for (i = 1; i <= NF; i++) {
                       if ($i ~ /^Types:/) types = substr($i, 7);
                       else if ($i ~ /^URIs:/) uris = substr($i, 6);
                       else if ($i ~ /^Suites:/) suites = substr($i, 8);
                       else if ($i ~ /^Components:/) comps = substr($i, 12) }
                   if (types !~ /(^| )deb( |$)/) next;
                   nu = split(uris, u, " "); ns = split(suites, s, " ");
                   for (a = 1; a <= nu; a++) for (b = 1; b <= ns; b++) print u[a], s[b], comps }' "$f"
        done
    } | awk -v c="$codename" '$2 == c || index($2, c "-") == 1 || index($2, c "/") == 1' |
        while read -r uri suite comps; do
            echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite $comps"
        done | sort -u >"$APT_DIR/sources.list"
    [ -s "$APT_DIR/sources.list" ] || { echo "No Debian $codename entry in the system's apt sources" >&2; exit 1; }
}

# Unpacks the source package at the installed version (or the suite's, if that one is gone) and
# prints its folder.
fetch_source() {
    local pkg="$1" version="$2" dir
    dir="$(find "$WORK/$pkg" -mindepth 1 -maxdepth 1 -type d -name "$pkg-*" 2>/dev/null | head -1)"
    if [ -z "$dir" ]; then
        [ -s "$APT_DIR/sources.list" ] || { write_sources; private_apt update -qq >&2; }
        mkdir -p "$WORK/$pkg"
        (cd "$WORK/$pkg" && { private_apt source -qq "$pkg=$version" || private_apt source -qq "$pkg"; }) >&2
        dir="$(find "$WORK/$pkg" -mindepth 1 -maxdepth 1 -type d -name "$pkg-*" | head -1)"
    fi
    echo "$dir"
}

# Configures, builds and installs one source package for the target, unless its cached copy is
# complete (MARKER exists):  build_static PACKAGE VERSION PREFIX MARKER [CMAKE OPTIONS...]
build_static() {
    local pkg="$1" version="$2" prefix="$3" marker="$4" src build
    shift 4
    [ -e "$prefix/$marker" ] && return 0
    src="$(fetch_source "$pkg" "$version")"
    build="$WORK/$pkg-build-$KEY"
    rm -rf "$build"
    echo "Building static $pkg for $TRIPLE into $prefix"
    cmake -S "$src" -B "$build" -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
    cmake --build "$build" --parallel "$JOBS"
    cmake --install "$build"
    rm -rf "$build"
}

# Deflate through the mingw zlib only; the programs need no other compression nor encryption.
build_static libzip "$ZIP_DEB_VERSION" "$ZIP_PREFIX" lib/cmake/libzip/libzip-config.cmake \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_COMMONCRYPTO=OFF \
    -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF

# Only what the programs and their tests use: Core, Gui, Widgets, Test and the windows platform
# plugin. Debian's tarball lacks the wintab headers, so tablet events are off. The host tools
# (moc, rcc, uic) come from the system's Qt of the same version.
build_static qt6-base "$QT_DEB_VERSION" "$QT_PREFIX" lib/cmake/Qt6/Qt6Config.cmake \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_icu=OFF \
    -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_zstd=OFF -DFEATURE_system_zlib=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_libpng=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_sql_sqlite=OFF
echo "$QT_PREFIX;$ZIP_PREFIX"
