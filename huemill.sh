#!/usr/bin/env bash
# Set-up and entry point: `./huemill.sh demo` or `./huemill.sh test`.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

packages=(
  cmake ninja-build g++ clang pkg-config python3 openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libcrypto++-dev nlohmann-json3-dev liblodepng-dev libstb-dev
  libeigen3-dev libglfw3-dev libgl-dev libmrpt-nanogui-dev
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

# Tests open windows: give them a virtual X server unless one is there.
start_display() {
  if [ -z "${DISPLAY:-}" ]; then
    local n=97
    while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
  fi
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
    # Dialogs nobody scripted answer at once instead of waiting on the virtual display.
    export PATH="$root/tests/stubs:$PATH"
    export POCL_KERNEL_CACHE_DIR="$root/build/pocl-cache"
    build build
    run_tests build
    build build-asan address
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan
    build build-tsan thread
    TSAN_OPTIONS=second_deadlock_stack=1 run_tests build-tsan
    ;;
  *)
    echo "usage: $0 demo|test" >&2
    exit 2
    ;;
esac
