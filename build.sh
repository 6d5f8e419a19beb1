#!/usr/bin/env bash
# One entry point for setting up, building, testing and running Orvane Profile Editor.
#   ./build.sh build   install what is missing, configure and build into build/
#   ./build.sh test    build, then run every test through CTest
#   ./build.sh run     build, then start the editor
#   ./build.sh bench   Release build into build-bench/, then every benchmark beside its reference
set -euo pipefail

ROOT="$(cd "$(dirname "$0")" && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian packages the build and the tests need.
PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libzip-dev unzip libbenchmark-dev)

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
    if [ -x "$BUILD_DIR/orvane-profile-editor" ]; then
        exec "$BUILD_DIR/orvane-profile-editor" "$@"
    fi
    echo "The editor is not built yet." >&2
    exit 1
    ;;
bench)
    # Timings need an optimised build of their own; arguments go to Google Benchmark.
    install_missing "${PACKAGES[@]}"
    bench_dir="${BENCH_BUILD_DIR:-$ROOT/build-bench}"
    BUILD_TYPE=Release configure_and_build "$bench_dir" -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=ON
    exec "$bench_dir/orvane-bench" "$@"
    ;;
*)
    echo "usage: $0 {build|test|run|bench}" >&2
    exit 2
    ;;
esac
