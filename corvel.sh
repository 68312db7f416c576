#!/usr/bin/env bash
# Sets up, builds and runs the game on a Debian machine.
#   ./corvel.sh play [SCENE] [corvel play options]   build, then play (the demo level by default)
#   ./corvel.sh test                                 build, then run every test
#   ./corvel.sh build                                only build
# BUILD_DIR and CMAKE_ARGS may be set in the environment.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config libbullet-dev nlohmann-json3-dev libgtest-dev
          libgmock-dev libbenchmark-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core)
BUILD_DIR=${BUILD_DIR:-build}

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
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
    install_packages
    # shellcheck disable=SC2086
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-} >/dev/null
    cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}

cmd=${1:-play}
[ $# -gt 0 ] && shift
case "$cmd" in
    build) build ;;
    test)
        build
        ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
        ;;
    play)
        build
        if [ $# -eq 0 ] || [[ "$1" == -* ]]; then set -- data/scenes/demo.json "$@"; fi
        exec "$BUILD_DIR/corvel" play "$@"
        ;;
    *)
        echo "usage: $0 play|test|build" >&2
        exit 2
        ;;
esac
