#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the library and its tests with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs the unit tests there, then runs every
# libFuzzer target for a bounded time. Fails on any test failure, crash,
# leak, sanitizer report or hang.
#
#   scripts/sanitizer_checks.sh [BUILD_DIR]     (default: build-sanitize)
#
# WXMIV_FUZZ_SECONDS sets the time of each fuzz target (default 20). Inputs
# that made a target fail are kept in BUILD_DIR/fuzz-artifacts/<target>/.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$repo/build-sanitize}
fuzz_seconds=${WXMIV_FUZZ_SECONDS:-20}
jobs=$(nproc)
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
fuzzers=(load_page_fuzzer decode_hash_fuzzer page_enhancements_fuzzer page_triplets_fuzzer t42_stream_fuzzer drcs_page_fuzzer
  stream_service_pages_fuzzer certificate_fingerprint_fuzzer picture_reader_fuzzer)

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$repo/scripts/lsan_suppressions.txt

echo "== configure $build"
cmake -S "$repo" -B "$build" \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
  -DWXMIV_BUILD_GUI=OFF -DWXMIV_BUILD_BENCH=OFF -DWXMIV_FUZZ=ON >/dev/null

echo "== build"
cmake --build "$build" -j"$jobs"

echo "== unit tests under the sanitizers"
ctest --test-dir "$build" --output-on-failure -j"$jobs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one fuzz target; its log is $work/<target>.log.
run_fuzzer() {
  local target=$1
  local dir=$work/$target
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/tmp"
  # The seeds are copied so that the corpus the fuzzer grows stays out of the repository.
  cp "$repo/fuzz/corpus/$target/"* "$dir/corpus/"
  local args=(-max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/")
  local dict=$repo/fuzz/${target%_fuzzer}.dict
  [[ -f $dict ]] && args+=(-dict="$dict")
  # The outer limit catches a target that hangs outside libFuzzer's own timeout.
  TMPDIR=$dir/tmp timeout --kill-after=10 $((fuzz_seconds + 120)) \
    "$build/fuzz/$target" "${args[@]}" "$dir/corpus" >"$work/$target.log" 2>&1
}

echo "== fuzz targets, ${fuzz_seconds}s each"
pids=()
for target in "${fuzzers[@]}"; do
  run_fuzzer "$target" &
  pids+=($!)
done

failed=0
for i in "${!fuzzers[@]}"; do
  target=${fuzzers[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  log=$work/$target.log
  report=$(grep -E 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|runtime error:|ALARM: working on the last Unit|out-of-memory|SUMMARY: ' "$log" || true)
  artifacts=("$work/$target/artifacts/"*)
  if [[ $status -ne 0 || -n $report || -e ${artifacts[0]} ]]; then
    failed=1
    echo "FAILED: $target (exit status $status)"
    tail -n 60 "$log"
    if [[ -e ${artifacts[0]} ]]; then
      mkdir -p "$build/fuzz-artifacts/$target"
      cp "${artifacts[@]}" "$build/fuzz-artifacts/$target/"
      echo "failing inputs kept in $build/fuzz-artifacts/$target/"
    fi
  else
    echo "ok: $target: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs, $(grep -E '^stat::new_units_added' "$log" | awk '{print $2}') new inputs"
  fi
done

if [[ $failed -ne 0 ]]; then
  echo "sanitizer checks: FAILED"
  exit 1
fi
echo "sanitizer checks: passed"
