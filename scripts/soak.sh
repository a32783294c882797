#!/usr/bin/env bash
# Plays the career scripts of tests/scripts (career-*.txt, broke-*.txt) over and over in one process
# for MINUTES minutes (default 2) and at least QW_SOAK_ROUNDS rounds (default 3, at least 2), however
# long those take on the machine, so that there are always later rounds to compare with the first.
# The random choices of the scripts' `maybe` steps, their waits and the game's random engine are drawn
# from a seed (QW_SOAK_SEED, else a random one, printed). Prints the
# player's resident memory every minute, and at the end of every round, when no game runs, with the
# bytes it holds in allocated blocks then (its heap), both taken after the allocator has given its
# free pages back. Fails when a step fails, when fewer rounds finished, when a round ends with more
# resident memory than the first round ended with, by more than QW_SOAK_SLACK_KB (default 16384)
# and 10%, or with more heap, by more than QW_SOAK_HEAP_SLACK_KB (default 1024). Uses the tools of
# an existing build (QW_BUILD_DIR, default build-asan).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-2}
build=$(realpath "${QW_BUILD_DIR:-build-asan}")
seed=${QW_SOAK_SEED:-$((RANDOM * 32768 + RANDOM))}
slack=${QW_SOAK_SLACK_KB:-16384}
heap_slack=${QW_SOAK_HEAP_SLACK_KB:-1024}
min_rounds=${QW_SOAK_ROUNDS:-3}
if ! [[ "$min_rounds" =~ ^[0-9]+$ ]] || [ "$min_rounds" -lt 2 ]; then
  echo "soak: QW_SOAK_ROUNDS must be a whole number of at least 2 (a round is compared with the first)" >&2
  exit 2
fi
scripts=("$PWD"/tests/scripts/career-*.txt "$PWD"/tests/scripts/broke-*.txt)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
# A small quarantine, and freed pages given back to the system every half second: the sanitizer's
# store of freed blocks and its allocator's free pages would otherwise hide the program's own memory.
export ASAN_OPTIONS="quarantine_size_mb=16:allocator_release_to_os_interval_ms=500${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# Without its per-thread cache the C library's allocator counts only blocks in use as its heap, not
# freed blocks it keeps for the next request (in a build without the sanitizer).
export GLIBC_TUNABLES="glibc.malloc.tcache_count=0${GLIBC_TUNABLES:+:$GLIBC_TUNABLES}"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
"$build/tests/make-test-gamedata" "$work/data" --zip --dos >/dev/null
echo "soak: $minutes min and $min_rounds rounds at least, seed $seed, ${#scripts[@]} scripts a round"
(cd "$work" && exec "$build/tests/autoplay" --data data --seed "$seed" --loop-seconds $((minutes * 60)) \
  --min-loops "$min_rounds" "${scripts[@]}") >"$work/log" 2>&1 &
pid=$!

start=$SECONDS
next=$((start + 60))
rounds=0
while kill -0 "$pid" 2>/dev/null; do
  if [ "$SECONDS" -ge "$next" ]; then
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && echo "soak: minute $(((SECONDS - start) / 60)): rss ${rss} kB"
    next=$((next + 60))
  fi
  done_now=$(grep -c "autoplay: loop .* done" "$work/log" || true)
  if [ "$done_now" -gt "$rounds" ]; then
    grep "autoplay: loop .* done" "$work/log" | sed -n "$((rounds + 1)),${done_now}p" | sed 's/^autoplay: /soak: /'
    rounds=$done_now
  fi
  sleep 1
done
status=0
wait "$pid" || status=$?
pid=
grep "autoplay: loop .* done" "$work/log" | sed -n "$((rounds + 1)),\$p" | sed 's/^autoplay: /soak: /'
if [ "$status" -ne 0 ]; then
  grep -E "autoplay: FAILED|ERROR: AddressSanitizer|runtime error|LeakSanitizer|SUMMARY" "$work/log" | head -20 || true
  echo "soak: FAILED (exit $status, seed $seed)"
  exit 1
fi
mapfile -t ends < <(sed -n 's/^autoplay: loop [0-9]* done, rss \([0-9]*\) kB, heap \([0-9]*\) kB$/\1 \2/p' "$work/log")
if [ ${#ends[@]} -lt "$min_rounds" ]; then
  echo "soak: FAILED: ${#ends[@]} rounds finished, $min_rounds needed"
  exit 1
fi
read -r first first_heap <<<"${ends[0]}"
for end in "${ends[@]}"; do
  read -r rss heap <<<"$end"
  if [ "$rss" -gt $((first + slack)) ] && [ "$rss" -gt $((first * 11 / 10)) ]; then
    echo "soak: FAILED: a round ended with ${rss} kB resident, the first with ${first} kB (seed $seed)"
    exit 1
  fi
  if [ "$heap" -gt $((first_heap + heap_slack)) ]; then
    echo "soak: FAILED: a round ended with a heap of ${heap} kB, the first with ${first_heap} kB (seed $seed)"
    exit 1
  fi
done
read -r last last_heap <<<"${ends[-1]}"
echo "soak: passed, ${#ends[@]} rounds, first round ended with ${first} kB resident (heap ${first_heap} kB)," \
  "the last with ${last} kB (heap ${last_heap} kB)"
