#!/usr/bin/env bash
# Sets up, builds and runs the game on a Debian machine.
#   ./corvel.sh play [SCENE] [corvel play options]   build, then play (from the title scene by default)
#   ./corvel.sh test                                 build, then run every test
#   ./corvel.sh build                                only build
#   ./corvel.sh fuzz [SECONDS]                       build the fuzz targets with clang (in build-fuzz), then
#                                                    run each for SECONDS (default 60), all at once
# BUILD_DIR, CMAKE_ARGS and JOBS (parallel compile jobs; all cores by default) may be set in the environment.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config libbullet-dev nlohmann-json3-dev libgtest-dev
          libgmock-dev libbenchmark-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core)
FUZZ_PACKAGES=(clang libclang-rt-dev)

install_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build() {
    # shellcheck disable=SC2086
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-} >/dev/null
    cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}"
}

# Runs every fuzz target for $1 seconds at once; new inputs go to $BUILD_DIR/fuzz-corpus, crashes to
# $BUILD_DIR/fuzz-crashes. Fails when any target found something. FUZZ_SEED fixes the mutation sequence,
# so a run with a fresh corpus tries the same inputs again.
run_fuzzers() {
    local seconds=$1 names=() pids=() failed=0
    mkdir -p "$BUILD_DIR/fuzz-crashes" "$BUILD_DIR/fuzz-tmp"
    # The targets' scratch directories; one that crashed leaves its own here, not in /tmp.
    TMPDIR=$(cd "$BUILD_DIR/fuzz-tmp" && pwd)
    export TMPDIR
    for src in fuzz/*.cpp; do
        local name
        name=$(basename "$src" .cpp)
        mkdir -p "$BUILD_DIR/fuzz-corpus/$name"
        local dict=()
        [ -f "fuzz/$name.dict" ] && dict=("-dict=fuzz/$name.dict")
        "$BUILD_DIR/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
            ${FUZZ_SEED:+-seed="$FUZZ_SEED"} "${dict[@]}" -artifact_prefix="$BUILD_DIR/fuzz-crashes/$name-" \
            "$BUILD_DIR/fuzz-corpus/$name" "fuzz/corpus/$name" >"$BUILD_DIR/fuzz-$name.log" 2>&1 &
        names+=("$name")
        pids+=($!)
    done
    for i in "${!pids[@]}"; do
        local log="$BUILD_DIR/fuzz-${names[$i]}.log"
        if wait "${pids[$i]}"; then
            echo "fuzz ${names[$i]}: nothing found in $(grep -m1 -o 'number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$') runs"
        else
            failed=1
            echo "fuzz ${names[$i]}: FOUND A FAULT (the input is in $BUILD_DIR/fuzz-crashes; full log $log)"
            grep -v '^#[0-9]' "$log" | tail -n 40
        fi
    done
    return $failed
}

cmd=${1:-play}
[ $# -gt 0 ] && shift
case "$cmd" in
    build)
        BUILD_DIR=${BUILD_DIR:-build}
        install_packages "${PACKAGES[@]}"
        build
        ;;
    test)
        BUILD_DIR=${BUILD_DIR:-build}
        install_packages "${PACKAGES[@]}"
        build
        ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
        ;;
    play)
        BUILD_DIR=${BUILD_DIR:-build}
        install_packages "${PACKAGES[@]}"
        build
        exec "$BUILD_DIR/corvel" play "$@"
        ;;
    fuzz)
        seconds=${1:-60}
        [[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: $0 fuzz [SECONDS]" >&2; exit 2; }
        BUILD_DIR=${BUILD_DIR:-build-fuzz}
        install_packages "${PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
        CMAKE_ARGS="-DCMAKE_CXX_COMPILER=clang++ -DCORVEL_FUZZ=ON -DCORVEL_BENCH=OFF ${CMAKE_ARGS:-}" build
        run_fuzzers "$seconds"
        ;;
    *)
        echo "usage: $0 play|test|build|fuzz" >&2
        exit 2
        ;;
esac
