#!/usr/bin/env bash
# Builds Orlix with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test under
# them: installs missing Debian packages, configures build-asan, builds, runs ctest
# offscreen. A memory error, undefined behaviour or leak in any test program, the host or a
# module it loads fails that test. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build_dir=${ORLIX_ASAN_BUILD_DIR:-build-asan}
# Same server addresses as the test build: a closed port on this machine. Warnings are the
# test build's business; GCC warns differently with the checkers compiled in.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLIX_BUILD_TESTS=ON \
  -DORLIX_SANITIZE=address,undefined \
  -DORLIX_FEED_BASE_URL=https://127.0.0.1:9 -DORLIX_CATALOGUE_BASE_URL=https://127.0.0.1:9 \
  -DORLIX_UPDATE_HOST=127.0.0.1:9 >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

# Every program is linked with the checkers, so the run-time is loaded before data/app.so and
# the plug-in modules that the host opens with QLibrary: no LD_PRELOAD is needed. Modules
# stay mapped until exit, so leak reports keep their symbols.
suppressions="$PWD/tests/sanitizers"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:print_stacktrace=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=1"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 900
