#!/usr/bin/env bash
# Builds Orlix and starts it: installs missing Debian packages, configures, builds, runs.
#   bash scripts/run.sh           the application, talking to the real servers
#   bash scripts/run.sh --demo    the application, talking to the local sample servers
#                                 (prices, history, coin catalogue) started beside it
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

demo=0
if [ "${1:-}" = "--demo" ]; then
  demo=1
  shift
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run this from a desktop session (or set DISPLAY, e.g. under Xvfb)." >&2
  exit 1
fi

if [ "$demo" -eq 0 ]; then
  build_dir=${ORLIX_BUILD_DIR:-build}
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLIX_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build_dir" --target orlix_host app
  exec "$build_dir/orlix_host" "$@"
fi

build_dir=${ORLIX_BUILD_DIR:-build-demo}
port=${ORLIX_DEMO_PORT:-8443}
base="https://127.0.0.1:$port"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLIX_BUILD_TESTS=ON \
  -DORLIX_FEED_BASE_URL="$base" -DORLIX_CATALOGUE_BASE_URL="$base" \
  -DORLIX_TRUSTED_CA_FILE="$PWD/$build_dir/tests/fixtures/pki/ca.pem" >/dev/null
cmake --build "$build_dir" --target orlix_host app orlix_sample_server
"$build_dir/tests/fixtures/orlix_sample_server" --port "$port" >/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
"$build_dir/orlix_host" "$@"
