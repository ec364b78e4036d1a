#!/usr/bin/env bash
# Builds Orlix and starts it: installs missing Debian packages, configures, builds, runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build_dir=${ORLIX_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" --target orlix_host app
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run this from a desktop session (or set DISPLAY, e.g. under Xvfb)." >&2
  exit 1
fi
exec "$build_dir/orlix_host" "$@"
