#!/usr/bin/env bash
# Builds Orlix with its tests and runs every test: installs missing Debian packages,
# configures, builds with warnings as errors, runs ctest. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build_dir=${ORLIX_TEST_BUILD_DIR:-build-tests}
# The test build's own server addresses point at a closed port on this machine, so that no
# test reaches a real server by accident; tests that need a server start the sample one.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLIX_WERROR=ON -DORLIX_BUILD_TESTS=ON \
  -DORLIX_FEED_BASE_URL=https://127.0.0.1:9 -DORLIX_CATALOGUE_BASE_URL=https://127.0.0.1:9 \
  -DORLIX_UPDATE_HOST=127.0.0.1:9 >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 600
