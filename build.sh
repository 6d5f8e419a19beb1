#!/usr/bin/env bash
# One entry point for setting up, building, testing and running Orvane Profile Editor.
#   ./build.sh build   install what is missing, configure and build into build/
#   ./build.sh test    build with warnings as errors, then run every test through CTest, again under
#                      AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), then the fuzzers
#                      briefly (build-fuzz/), then the Windows suite where its Qt is cached; the last
#                      line says whether that ran
#   ./build.sh fuzz [SECONDS]   build the fuzzers and run each for SECONDS (default 60); fails if one fails
#   ./build.sh run     build, then start the editor on the player's profile, or on the demo profile
#   ./build.sh screenshot [WxH]  build, then picture the main window on the demo profile, filling a
#                      screen of that size (1280x800, a Steam Deck's, unless given), into docs/screenshot.png
#   ./build.sh bench   Release build into build-bench/, then every benchmark beside its reference
#   ./build.sh bench --instructions   the same build, then instruction counts under callgrind instead
#                      of times: the tool's edit against its show, the start-ups against their references
#   ./build.sh package Release build into build-package/, the Debian package, lintian, and a try in a
#                      clean Debian 12 made by debootstrap (tools/package/)
#   ./build.sh bundle  Release build into build-bundle/, a folder with Qt for systems without it
#                      (Steam Deck), packed as .tar.gz and tried in the same clean Debian 12
#   ./build.sh windows cross-build both programs for Windows into build-windows/, run the whole suite
#                      under Wine and pack the portable zip and the installer (the first run builds
#                      a static Qt, cached)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")" && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
ASAN_DIR="${ASAN_DIR:-$ROOT/build-asan}"
FUZZ_DIR="${FUZZ_DIR:-$ROOT/build-fuzz}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
# Warnings are errors in the builds that `test` makes; elsewhere they are only shown.
WERROR=OFF

# Debian packages, by what needs them. The build and its tests need BUILD_PACKAGES; libzip's CMake
# package refers to its command-line programs, so they must be there too, and a test checks the
# language archive with unzip; help2man writes the manual pages; libxxhash-dev gives the profile's
# digest; the window embeds Qt's own texts for each language. The fuzzers need clang, the
# benchmarks Google Benchmark and, for their instruction counts, valgrind.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libzip-dev zipcmp zipmerge ziptool unzip
    help2man libxxhash-dev qt6-translations-l10n)
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
BENCH_PACKAGES=(libbenchmark-dev valgrind)
# The Windows build: mingw-w64 with the posix thread model (which Qt needs), Wine and Xvfb for the
# tests, what unpacks Debian's source packages of Qt and libzip, and makensis for the installer.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
    wine xvfb xauth dpkg-dev xz-utils nsis)
# The kill sweep among the tests kills the tool at each system call of a save with strace.
TEST_PACKAGES=(strace at-spi2-core python3-pyatspi dbus xvfb)

install_missing() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # Several builds may install at once; wait for apt's lock instead of failing on it.
    local wait_lock=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${wait_lock[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DORVANE_WERROR="$WERROR" "$@"
    cmake --build "$dir" --parallel "$JOBS"
}

# build/: the editor, the tool and the tests; the benchmarks have a folder of their own.
build_main() {
    configure_and_build "$BUILD_DIR" -DORVANE_BUILD_BENCH=OFF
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
    local scratch status=0 size="${1:-1280x800}" save="Documents/BioWare/Mass Effect/Save"
    [[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "A screenshot's size reads WIDTHxHEIGHT, such as 1280x800." >&2; return 1; }
    scratch="$(mktemp -d)"
    mkdir -p "$ROOT/docs" "$scratch/player/$save"
    cp "$BUILD_DIR/demo/Profile.MassEffectProfile" "$scratch/player/$save/"
    # A screen of that size (a Steam Deck's by default), which the window fills.
    printf '{"screens": [{"name": "screen", "x": 0, "y": 0, "width": %d, "height": %d, "dpr": 1}]}\n' \
        "${size%x*}" "${size#*x}" >"$scratch/player/screen.json"
    export ORVANE_SCREENSHOT_SIZE="$size"
    # ORVANE_SCREENSHOT makes the editor save its window once drawn, then quit. The picture shows
    # a player's home, /home/player: the scratch folder is mounted over /home in a mount namespace
    # of the editor's own. Where namespaces are not allowed, the scratch folder's path shows.
    if unshare --user --map-root-user --mount true 2>/dev/null; then
        unshare --user --map-root-user --mount sh -c \
            'mount --bind "$1" /home && HOME=/home/player QT_QPA_PLATFORM=offscreen:configfile=/home/player/screen.json \
                ORVANE_SCREENSHOT="$2" exec "$3" "/home/player/$4/Profile.MassEffectProfile"' \
            sh "$scratch" "$ROOT/docs/screenshot.png" "$BUILD_DIR/orvane-profile-editor" "$save" || status=$?
    else
        HOME="$scratch/player" QT_QPA_PLATFORM="offscreen:configfile=$scratch/player/screen.json" \
            ORVANE_SCREENSHOT="$ROOT/docs/screenshot.png" \
            "$BUILD_DIR/orvane-profile-editor" "$scratch/player/$save/Profile.MassEffectProfile" || status=$?
    fi
    rm -rf "$scratch"
    [ "$status" -eq 0 ] || { echo "The editor could not save the screenshot." >&2; return 1; }
    echo "Wrote $ROOT/docs/screenshot.png"
}

run_tests() {
    local dir="$1"
    ctest --test-dir "$dir" --output-on-failure --parallel "$JOBS"
}

# Any sanitizer report ends the process with a failure. Leak checking stays on; the suppression
# file names the few leaks of system libraries that are not ours.
sanitizer_env() {
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
}

build_asan() {
    configure_and_build "$ASAN_DIR" -DORVANE_SANITIZE=ON -DORVANE_BUILD_BENCH=OFF
}

# The fuzzers need clang; only their targets are built there.
build_fuzz() {
    CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORVANE_FUZZ=ON -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF -DORVANE_WERROR="$WERROR"
    cmake --build "$FUZZ_DIR" --parallel "$JOBS" --target orvane-fuzz
}

# The Windows suite, where the cached Windows Qt is there already, then the run's last line: that
# the native suites passed, and how the Windows one went or why it was skipped.
test_windows() {
    local log skipped
    log="$(mktemp)"
    "$ROOT/tools/windows/build-windows.sh" --test | tee "$log" || { rm -f "$log"; return 1; }
    skipped="$(sed -n 's/^Windows suite skipped: //p' "$log" | tail -1)"
    rm -f "$log"
    if [ -n "$skipped" ]; then
        echo "All native tests passed; Windows suite skipped: $skipped"
    else
        echo "All native tests passed; the Windows suite passed under Wine."
    fi
}

cmd="${1:-build}"
[ $# -gt 0 ] && shift
case "$cmd" in
build)
    install_missing "${BUILD_PACKAGES[@]}"
    build_main
    ;;
test)
    install_missing "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    WERROR=ON
    build_main
    run_tests "$BUILD_DIR"
    sanitizer_env
    build_asan
    run_tests "$ASAN_DIR"
    build_fuzz
    run_tests "$FUZZ_DIR"
    test_windows
    ;;
fuzz)
    install_missing "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    sanitizer_env
    build_fuzz
    "$ROOT/tools/run-fuzzers.sh" "$FUZZ_DIR/fuzz/fuzzers.txt" "${1:-60}"
    ;;
run)
    install_missing "${BUILD_PACKAGES[@]}"
    build_main
    if [ ! -x "$BUILD_DIR/orvane-profile-editor" ]; then
        echo "The editor is not built yet." >&2
        exit 1
    fi
    # Where the player has no profile, the demo profile that the build wrote under build/demo. The
    # tool's locate looks in the same save folders as the editor and fails when none holds one.
    if ! names_profile "$@" && ! "$BUILD_DIR/orvane-profile" locate >/dev/null 2>&1; then
        echo "No profile in the player's save folders; opening the demo profile $BUILD_DIR/demo/Profile.MassEffectProfile" >&2
        set -- "$BUILD_DIR/demo/Profile.MassEffectProfile" "$@"
    fi
    exec "$BUILD_DIR/orvane-profile-editor" "$@"
    ;;
screenshot)
    install_missing "${BUILD_PACKAGES[@]}"
    build_main
    take_screenshot "${1:-}"
    ;;
bench)
    # Timings need an optimised build of their own; arguments go to Google Benchmark, but for
    # --instructions, which counts under callgrind instead.
    install_missing "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    bench_dir="${BENCH_BUILD_DIR:-$ROOT/build-bench}"
    BUILD_TYPE=Release configure_and_build "$bench_dir" -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=ON
    exec "$bench_dir/orvane-bench" "$@"
    ;;
package)
    # shellcheck source=tools/package/debian.sh
    source "$ROOT/tools/package/debian.sh"
    install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_TOOLS[@]}" "${CLEAN_SYSTEM_PACKAGES[@]}"
    build_debian_package
    check_debian_package
    test_debian_package
    ;;
bundle)
    # shellcheck source=tools/package/bundle.sh
    source "$ROOT/tools/package/bundle.sh"
    install_missing "${BUILD_PACKAGES[@]}" "${BUNDLE_TOOLS[@]}" "${CLEAN_SYSTEM_PACKAGES[@]}"
    build_bundle
    test_bundle
    ;;
windows)
    install_missing "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
    exec "$ROOT/tools/windows/build-windows.sh"
    ;;
*)
    echo "usage: $0 {build|test|fuzz [SECONDS]|run|screenshot [WxH]|bench|package|bundle|windows}" >&2
    exit 2
    ;;
esac
