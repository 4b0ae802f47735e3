#!/usr/bin/env bash
# Writes docs/lut-manager.png: the LUT Manager window of one instance in the test host, opened on
# this folder's looks over a generated scene, as first drawn. Needs the plain build (./huemill.sh
# demo or test makes it); starts a virtual X server when there is no display.
set -euo pipefail
cd "$(dirname "$0")/../../.."
root=$(pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
if [ -z "${DISPLAY:-}" ]; then
  n=97
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$home"' EXIT
  export DISPLAY=":$n"
  for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
fi
# A home of its own: no favourite folder, account or online service of the user's, and the
# looks in a folder whose name says what it holds.
mkdir -p "$home/Looks"
cp -r "$root"/tests/host/demo/*.cube "$root"/tests/host/demo/*.3dl "$root/tests/host/demo/night" "$home/Looks/"
HOME="$home" "$root/build/tests/host/huemill-host" lut-manager --bundle "$root/build/Huemill.ofx.bundle" \
  --folder "$home/Looks" --screenshot "$root/docs/lut-manager.png"
