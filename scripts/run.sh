#!/usr/bin/env bash
# Builds Orlix and starts it: installs missing Debian packages, configures, builds, runs.
#   bash scripts/run.sh           the real price feed when feed credentials are configured;
#                                 otherwise the local sample servers, as --demo
#   bash scripts/run.sh --demo    the local sample servers (prices, history, coin catalogue,
#                                 update channel, a shop website to pair with) and the
#                                 sample counter scale (12.345 g, steady)
#                                 started beside the application; the title says "sample prices"
# Feed credentials are configured by exporting ORLIX_FEED_CREDENTIALS (form-encoded,
# "name=value&...") before the first run, or in the build folder's CMake cache.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
. scripts/feed_credentials.sh

demo=0
if [ "${1:-}" = "--demo" ]; then
  demo=1
  shift
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run this from a desktop session (or set DISPLAY, e.g. under Xvfb)." >&2
  exit 1
fi

real_dir=${ORLIX_BUILD_DIR:-build}
if [ "$demo" -eq 0 ]; then
  if ! feed_credentials_configured "$real_dir"; then
    echo "No feed credentials are configured: starting with the local sample servers and sample prices." >&2
    demo=1
  fi
fi

if [ "$demo" -eq 0 ]; then
  feed_credentials_options "$real_dir"
  cmake "${credentials_options[@]}" -S . -B "$real_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLIX_BUILD_TESTS=OFF \
    -DORLIX_SAMPLE_PRICES=OFF >/dev/null
  rm -f "$real_dir/credentials.cmake"
  cmake --build "$real_dir" --target orlix_host app
  exec "$real_dir/orlix_host" "$@"
fi

build_dir=${ORLIX_DEMO_BUILD_DIR:-build-demo}
port=${ORLIX_DEMO_PORT:-8443}
base="https://127.0.0.1:$port"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLIX_BUILD_TESTS=ON \
  -DORLIX_FEED_BASE_URL="$base" -DORLIX_CATALOGUE_BASE_URL="$base" -DORLIX_SAMPLE_PRICES=ON \
  -DORLIX_UPDATE_HOST="127.0.0.1:$port" \
  -DORLIX_TRUSTED_CA_FILE="$PWD/$build_dir/tests/fixtures/pki/ca.pem" \
  -DORLIX_DEMO_SCALE_PORT="$PWD/$build_dir/sample-scale" >/dev/null
cmake --build "$build_dir" --target orlix_host app orlix_sample_server orlix_sample_scale
# The sample shop website pairs with the demo's fixed code (README: pairing the demo).
"$build_dir/tests/fixtures/orlix_sample_server" --port "$port" --shop-code "${ORLIX_DEMO_SHOP_CODE:-123456789}" >/dev/null &
server=$!
# The sample scale on a pseudo-terminal, under the fixed name the demo build reads from.
"$build_dir/tests/fixtures/orlix_sample_scale" --protocol mtsics --weight 12.345 --unit g \
  --link "$PWD/$build_dir/sample-scale" >/dev/null &
scale=$!
trap 'kill "$server" "$scale" 2>/dev/null || true; rm -f "$build_dir/sample-scale"' EXIT
# The first price refresh comes right after start-up: let the server listen first.
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done
"$build_dir/orlix_host" "$@"
