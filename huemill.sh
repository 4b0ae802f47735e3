#!/usr/bin/env bash
# Set-up and entry point: `./huemill.sh demo` or `./huemill.sh test`.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

packages=(
  cmake ninja-build g++ clang pkg-config python3 openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libcrypto++-dev nlohmann-json3-dev liblodepng-dev libstb-dev
  libeigen3-dev libglfw3-dev libgl-dev libx11-dev libmrpt-nanogui-dev
  ocl-icd-opencl-dev opencl-clhpp-headers pocl-opencl-icd libhwy-dev
  zenity xvfb xauth libgl1-mesa-dri xdotool imagemagick
)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
}

# build DIR [SANITIZER]
build() {
  local dir=$1 sanitizer=${2:-}
  cmake -S "$root" -B "$dir" -G Ninja -DHUEMILL_SANITIZER="$sanitizer" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
}

# Tests open windows: always on a virtual X server of their own, so that a desktop's display
# (its window manager, scaling, size) plays no part in them. Xvfb takes a free display number
# itself (other runs may start theirs at the same time) and writes it once it is ready.
start_display() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  # A generous bound, measured by the clock, for a loaded machine.
  local deadline=$((SECONDS + 60))
  while [ ! -s "$number_file" ] && kill -0 "$xvfb_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    sleep 0.1
  done
  [ -s "$number_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$number_file")"
  unset WAYLAND_DISPLAY
  rm -f "$number_file"
}

run_tests() {
  local dir=$1
  echo "== ctest in $dir"
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 300
}

case "${1:-}" in
  demo)
    install_packages
    build build
    # No display: a message box the plug-in raises is written to standard error instead.
    exec ./build/tests/host/huemill-host demo --bundle build/Huemill.ofx.bundle \
      --lut "$root/tests/host/demo/warm-look.cube" --out huemill-demo.png
    ;;
  test)
    install_packages
    start_display
    # PoCL's kernel cache of this run: cold in a clean clone, as on CI, whatever ~/.cache holds.
    export POCL_CACHE_DIR="$root/build/pocl-cache"
    mkdir -p "$POCL_CACHE_DIR"
    build build
    run_tests build
    # Each build hands its tests' environment to ctest itself (cmake/TestEnvironment.cmake.in).
    build build-asan address
    run_tests build-asan
    build build-tsan thread
    run_tests build-tsan
    ;;
  *)
    echo "usage: $0 demo|test" >&2
    exit 2
    ;;
esac
