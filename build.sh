#!/usr/bin/env bash
# One entry point for setting up, building, testing and running Orvane Profile Editor.
#   ./build.sh build   install what is missing, configure and build into build/
#   ./build.sh test    build, then run every test through CTest
#   ./build.sh run     build, then start the editor on the player's profile, or on the demo profile
#   ./build.sh screenshot  build, then picture the main window under Xvfb into docs/screenshot.png
set -euo pipefail

ROOT="$(cd "$(dirname "$0")" && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian packages the build and the tests need.
PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libzip-dev unzip)

install_missing() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
    cmake --build "$dir" --parallel "$JOBS"
}

# True when the arguments name a profile, that is anything besides the switch "/DEBUG".
names_profile() {
    local arg
    for arg in "$@"; do
        [ "${arg^^}" = "/DEBUG" ] || return 0
    done
    return 1
}

take_screenshot() {
    local scratch
    scratch="$(mktemp -d)"
    # A home of its own, so that the picture shows the demo profile and nothing of the user's.
    HOME="$scratch" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 800x480x24" bash -c \
        '"$1" "$2" & pid=$!; sleep 3; import -window root "$3"; kill "$pid"' \
        _ "$BUILD_DIR/orvane-profile-editor" "$BUILD_DIR/demo/Profile.MassEffectProfile" "$scratch/screen.png"
    mkdir -p "$ROOT/docs"
    # Without a window manager the window is all there is on the black screen.
    convert "$scratch/screen.png" -trim +repage "$ROOT/docs/screenshot.png"
    rm -rf "$scratch"
    echo "Wrote $ROOT/docs/screenshot.png"
}

run_tests() {
    local dir="$1"
    ctest --test-dir "$dir" --output-on-failure --parallel "$JOBS"
}

cmd="${1:-build}"
[ $# -gt 0 ] && shift
case "$cmd" in
build)
    install_missing "${PACKAGES[@]}"
    configure_and_build "$BUILD_DIR"
    ;;
test)
    install_missing "${PACKAGES[@]}"
    configure_and_build "$BUILD_DIR"
    run_tests "$BUILD_DIR"
    ;;
run)
    install_missing "${PACKAGES[@]}"
    configure_and_build "$BUILD_DIR"
    if [ ! -x "$BUILD_DIR/orvane-profile-editor" ]; then
        echo "The editor is not built yet." >&2
        exit 1
    fi
    # Where the player has no profile, the demo profile that the build wrote under build/demo.
    if ! names_profile "$@" && [ -z "$("$BUILD_DIR/tools/MakeDemoProfile" --default-profile)" ]; then
        echo "No profile in the player's save folders; opening the demo profile $BUILD_DIR/demo/Profile.MassEffectProfile" >&2
        set -- "$BUILD_DIR/demo/Profile.MassEffectProfile" "$@"
    fi
    exec "$BUILD_DIR/orvane-profile-editor" "$@"
    ;;
screenshot)
    install_missing "${PACKAGES[@]}" xvfb xauth imagemagick
    configure_and_build "$BUILD_DIR"
    take_screenshot
    ;;
*)
    echo "usage: $0 {build|test|run|screenshot}" >&2
    exit 2
    ;;
esac
