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
# test build's business; GCC warns differently with the checkers compiled in. The benchmarks
# and review renderers run no test, so this build leaves them out.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLIX_BUILD_TESTS=ON -DORLIX_BUILD_BENCH=OFF \
  -DORLIX_SANITIZE=address,undefined \
  -DORLIX_FEED_BASE_URL=https://127.0.0.1:9 -DORLIX_CATALOGUE_BASE_URL=https://127.0.0.1:9 \
  -DORLIX_UPDATE_HOST=127.0.0.1:9 >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

# Every program is linked with the checkers, so the run-time is loaded before data/app.so and
# the plug-in modules that the host opens with QLibrary: no LD_PRELOAD is needed. Modules
# stay mapped until exit, so leak reports keep their symbols.
suppressions="$PWD/tests/sanitizers"
# intercept_tls_get_addr=0: this checker's record of the thread-local blocks of libraries opened at
# run time (GStreamer's, under the camera module) can hold a range that is no memory, and its leak
# search then crashes at exit. Without the record it searches fewer places for pointers, so it can
# only report more, never hide a leak.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:print_stacktrace=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:strict_string_checks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=1"
export QT_QPA_PLATFORM=offscreen
log="$build_dir/sanitize-run.log"
set +e
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 900 | tee "$log"
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] && exit 0

# LeakSanitizer stops every thread of a program at its exit to look for leaks; now and then its
# own tracer fails doing so ("LeakSanitizer has encountered a fatal error") although the program
# passed. That is the checker failing, not a finding: only when every failed test failed so,
# those tests run once more, and that run decides. Any other failure stands.
checker_failed=$(awk '
  /Test +#[0-9]+: / { name = ""; if ($0 ~ /\*\*\*Failed|\*\*\*Exception/) { name = $0; sub(/.*Test +#[0-9]+: /, "", name); sub(/ .*/, "", name) } next }
  /^ +Start +[0-9]+: / { name = ""; next }
  name != "" && /LeakSanitizer has encountered a fatal error/ { print name; name = "" }
' "$log" | sort -u)
failed=$(sed 's/^[0-9]*://' "$build_dir/Testing/Temporary/LastTestsFailed.log" | sort -u)
if [ -z "$checker_failed" ] || [ "$checker_failed" != "$failed" ]; then
  exit "$status"
fi
echo "The leak checker itself failed in: $(echo "$checker_failed" | tr '\n' ' ')- running those once more." >&2
pattern="^($(echo "$checker_failed" | sed 's/[.]/\\./g' | paste -sd '|'))\$"
ctest --test-dir "$build_dir" --output-on-failure --timeout 900 -R "$pattern"
