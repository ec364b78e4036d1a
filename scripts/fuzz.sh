#!/usr/bin/env bash
# Fuzzes every reader of outside or stored data: installs missing Debian packages, configures
# build-fuzz with clang and ORLIX_FUZZ, builds the libFuzzer harnesses (tests/fuzz) and runs
# each for the given seconds (default 30) on a copy of its seed corpus and saved
# regressions. Any crash, broken property, leak, time-out (10 s for one input) or use of more
# than 2 GB fails the run; what failed is kept in build-fuzz/fuzz-run/<harness>/.
#   bash scripts/fuzz.sh            30 seconds per harness
#   bash scripts/fuzz.sh 600        a long run
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: bash scripts/fuzz.sh [seconds-per-harness]" >&2
  exit 2
fi
bash scripts/deps.sh
build_dir=${ORLIX_FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORLIX_FUZZ=ON -DORLIX_BUILD_TESTS=ON -DORLIX_BUILD_HOST=OFF \
  -DORLIX_FEED_BASE_URL=https://127.0.0.1:9 -DORLIX_CATALOGUE_BASE_URL=https://127.0.0.1:9 \
  -DORLIX_UPDATE_HOST=127.0.0.1:9 >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target orlix_fuzzers

fuzz_dir=tests/fuzz
run_dir="$PWD/$build_dir/fuzz-run"
# The settings harness writes a preferences file for every input: in memory where possible,
# as a disk costs it most of its speed.
scratch=$(mktemp -d /dev/shm/orlix-fuzz.XXXXXX 2>/dev/null || mktemp -d "$run_dir.tmp.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:print_stacktrace=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"

# harness:seeds — the German-locale harness shares the seeds and dictionary of the plain one.
harnesses=(feed:feed trends:trends catalogue:catalogue numbers:numbers numbers_de:numbers weighted:weighted
  settings:settings update:update shop:shop stored:stored scale:scale)
summary=()
failed=0
for entry in "${harnesses[@]}"; do
  name=${entry%%:*}
  seeds=${entry#*:}
  work="$run_dir/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$scratch/$name"
  # New inputs go into the copy; saved regressions are replayed first, as part of it.
  cp -r "$fuzz_dir/corpus/$seeds/." "$work/corpus/"
  if [ -d "$fuzz_dir/regressions/$name" ]; then
    cp -r "$fuzz_dir/regressions/$name/." "$work/corpus/"
  fi
  echo "== fuzz_$name: $seconds s"
  status=0
  TMPDIR="$scratch/$name" "$build_dir/tests/fuzz/fuzz_$name" "$work/corpus" \
    -dict="$fuzz_dir/$seeds.dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/" >"$work/log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    result=ok
  else
    failed=1
    artifact=$(ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* 2>/dev/null | head -n 1 || true)
    kind=$(grep -m1 -oE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer): [a-zA-Z-]+|runtime error|Broken property' \
      "$work/log" || echo "exit $status")
    result="FAILED ($kind) input: ${artifact:-none}"
    echo "--- end of $work/log:"
    tail -n 40 "$work/log"
  fi
  summary+=("$(printf '%-12s %12s runs %10s/s  %s' "$name" "${runs:-?}" "${rate:-?}" "$result")")
done

echo
echo "Fuzzing, $seconds s per harness:"
printf '  %s\n' "${summary[@]}"
if [ "$failed" -ne 0 ]; then
  echo "Replay an input with: $build_dir/tests/fuzz/fuzz_<harness> <input>; keep it in" \
    "tests/fuzz/regressions/<harness>/ so that every run replays it." >&2
  exit 1
fi
