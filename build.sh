#!/usr/bin/env bash
# One entry point for setting up, building, testing and running Orvane Profile Editor.
#   ./build.sh build   install what is missing, configure and build into build/
#   ./build.sh test    build, then run every test through CTest, again under AddressSanitizer and
#                      UndefinedBehaviorSanitizer (build-asan/), then the fuzzers briefly (build-fuzz/)
#   ./build.sh fuzz [SECONDS]   build the fuzzers and run each for SECONDS (default 60)
#   ./build.sh run     build, then start the editor on the player's profile, or on the demo profile
#   ./build.sh screenshot  build, then picture the main window under Xvfb into docs/screenshot.png
#   ./build.sh bench   Release build into build-bench/, then every benchmark beside its reference
set -euo pipefail

ROOT="$(cd "$(dirname "$0")" && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
ASAN_DIR="${ASAN_DIR:-$ROOT/build-asan}"
FUZZ_DIR="${FUZZ_DIR:-$ROOT/build-fuzz}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian packages the build and the tests need.
# libzip's CMake package refers to its command-line programs, so they must be there too.
# strace kills the tool at each system call of a save in the kill sweep.
PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libzip-dev zipcmp zipmerge ziptool unzip
    clang-14 libclang-rt-14-dev libbenchmark-dev strace)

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
        -DORVANE_FUZZ=ON -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF
    cmake --build "$FUZZ_DIR" --parallel "$JOBS" --target orvane-fuzz
}

run_fuzzers() {
    local seconds="$1" program corpus seeds flags
    while IFS='|' read -r program corpus seeds flags; do
        [ -n "$program" ] || continue
        echo "== $(basename "$program"): $seconds s"
        # shellcheck disable=SC2086 # flags are separate words
        "$program" -max_total_time="$seconds" -print_final_stats=1 $flags "$corpus" "$seeds" 2>&1 |
            grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added|==|SUMMARY|invariant)' || true
        [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "$(basename "$program") failed" >&2; return 1; }
        echo "corpus: $(find "$corpus" -type f | wc -l) inputs, seeds: $(find "$seeds" -type f | wc -l)"
    done <"$FUZZ_DIR/fuzz/fuzzers.txt"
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
    sanitizer_env
    build_asan
    run_tests "$ASAN_DIR"
    build_fuzz
    run_tests "$FUZZ_DIR"
    ;;
fuzz)
    install_missing "${PACKAGES[@]}"
    sanitizer_env
    build_fuzz
    run_fuzzers "${1:-60}"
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
bench)
    # Timings need an optimised build of their own; arguments go to Google Benchmark.
    install_missing "${PACKAGES[@]}"
    bench_dir="${BENCH_BUILD_DIR:-$ROOT/build-bench}"
    BUILD_TYPE=Release configure_and_build "$bench_dir" -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=ON
    exec "$bench_dir/orvane-bench" "$@"
    ;;
*)
    echo "usage: $0 {build|test|fuzz [SECONDS]|run|screenshot|bench}" >&2
    exit 2
    ;;
esac
