#!/usr/bin/env bash
# Plays the career scripts of tests/scripts over and over in one process for MINUTES minutes
# (default 2), with the random choices of their `maybe` steps, their waits and the game's random
# engine drawn from a seed (QW_SOAK_SEED, else a random one, printed). Samples the player's
# resident memory when its first loop is done and then every minute, and fails when a step fails
# or when a later sample lies above that first one by more than QW_SOAK_SLACK_KB (default 16384)
# and 10%. Uses the tools of an existing build (QW_BUILD_DIR, default build-asan).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-2}
build=$(realpath "${QW_BUILD_DIR:-build-asan}")
seed=${QW_SOAK_SEED:-$((RANDOM * 32768 + RANDOM))}
slack=${QW_SOAK_SLACK_KB:-16384}
scripts=("$PWD"/tests/scripts/*.txt)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
# A small quarantine: the sanitizer's store of freed blocks would otherwise grow for minutes and
# hide the program's own memory.
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
"$build/tests/make-test-gamedata" "$work/data" --zip --dos >/dev/null
echo "soak: $minutes min, seed $seed"
(cd "$work" && exec "$build/tests/autoplay" --data data --seed "$seed" --loop-seconds $((minutes * 60)) \
  "${scripts[@]}") >"$work/log" 2>&1 &
pid=$!

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true; }
first=
next=
start=$SECONDS
grew=0
while kill -0 "$pid" 2>/dev/null; do
  if [ -z "$first" ] && grep -q "loop 1 done" "$work/log"; then
    first=$(rss)
    next=$((SECONDS + 60))
    echo "soak: $((SECONDS - start)) s, first loop done, rss ${first} kB"
  elif [ -n "$first" ] && [ "$SECONDS" -ge "$next" ]; then
    now=$(rss)
    next=$((next + 60))
    [ -z "$now" ] && continue
    echo "soak: $((SECONDS - start)) s, loops $(grep -c 'loop .* done' "$work/log"), rss ${now} kB"
    if [ "$now" -gt $((first + slack)) ] && [ "$now" -gt $((first * 11 / 10)) ]; then grew=1; fi
  fi
  sleep 1
done
status=0
wait "$pid" || status=$?
pid=
echo "soak: $(grep -c 'loop .* done' "$work/log") loops"
if [ "$status" -ne 0 ]; then
  grep -E "autoplay: FAILED|ERROR: AddressSanitizer|runtime error|LeakSanitizer" "$work/log" | head -20 || true
  echo "soak: FAILED (exit $status, seed $seed)"
  exit 1
fi
if [ -z "$first" ]; then
  echo "soak: FAILED: the first loop did not finish"
  exit 1
fi
if [ "$grew" -ne 0 ]; then
  echo "soak: FAILED: memory grew after the first loop (seed $seed)"
  exit 1
fi
echo "soak: passed"
