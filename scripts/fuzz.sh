#!/usr/bin/env bash
# Builds the libFuzzer targets of the readers of outside data (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60), keeping its corpus in the build
# tree's fuzz/corpus/<target>/ between runs; the first run fills the corpora with seeds written by the
# synthetic writers of the tests. Prints executions and coverage per target and fails on a finding,
# whose input is left in the build tree's fuzz/findings/.
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
# Environment: QW_FUZZ_BUILD_DIR (default build-fuzz), QW_FUZZ_JOBS (targets run at once, default 3),
# QW_FUZZ_BUILD_JOBS (default 4), QW_FUZZ_SEED (libFuzzer's seed; default 0, a new one each run).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
build=${QW_FUZZ_BUILD_DIR:-build-fuzz}
jobs=${QW_FUZZ_JOBS:-3}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQW_FUZZ=ON -DQW_WERROR=ON -DQW_BUILD_TESTS=OFF -DQW_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${QW_FUZZ_BUILD_JOBS:-4}" --target qw_fuzz

root=$(cd "$build" && pwd)/fuzz
corpus=$root/corpus
seeds=$root/seeds
findings=$root/findings
logs=$root/logs
mkdir -p "$corpus" "$findings" "$logs"
rm -rf "$seeds"
"$root/qw-fuzz-seeds" "$seeds" >/dev/null

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(cd "$root" && ls fuzz_* | sed 's/^fuzz_//' | sort)
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# One target: merges its seeds into its corpus, then fuzzes for the given time. The readers write
# their refusals to stdout and stderr; libFuzzer keeps its own reports (close_fd_mask).
run_one() {
  local t=$1
  mkdir -p "$corpus/$t"
  local seed_dir=$seeds/$t
  [ -d "$seed_dir" ] || seed_dir=
  "$root/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 -max_len=65536 \
    -close_fd_mask=3 -print_final_stats=1 -seed="${QW_FUZZ_SEED:-0}" -artifact_prefix="$findings/$t-" \
    "$corpus/$t" $seed_dir >"$logs/$t.log" 2>&1
}

status=0
pids=()
names=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || true
    pids=("${pids[@]:1}")
  fi
done
wait || true

printf '%-16s %12s %8s %8s %s\n' target executions cov ft result
for t in "${targets[@]}"; do
  log=$logs/$t.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  if grep -qE '^==[0-9]+==ERROR|runtime error:|deadly signal|Test unit written' "$log"; then
    result="FINDING ($(ls -t "$findings/$t-"* 2>/dev/null | head -1))"
    status=1
  else
    result=ok
  fi
  printf '%-16s %12s %8s %8s %s\n' "$t" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
[ $status -eq 0 ] || echo "fuzz: findings; logs in $logs" >&2
exit $status
