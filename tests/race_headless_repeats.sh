#!/bin/sh
# race-headless drives its race on its own clock and from its own draws: two runs with the same
# options print the same lines and write the same pictures, byte for byte, however fast the machine
# draws them, and another seed gives another race. The race is a few hundred frames of a drag race,
# under way but not ended, so each run says result=none with exit status 3. A race that ends within
# the frames is followed on to its result screen, which comes some frames later. The seed reaches the
# race's own draws too: under seed 3 the police come to the first game's DOS road race and bust a
# player who drives it, where a race drawn from the clock lets him win.
#   race_headless_repeats.sh RACE_HEADLESS DATA_DIR   (run in an empty folder of its own)
tool=$1
data=$2
# race OUT EXPECTED_STATUS OPTIONS...
race() {
  out=$1
  expected=$2
  shift 2
  rm -rf "$out"
  "$tool" --data "$data" --game 0 --out "$out" "$@" >"$out.txt" 2>"$out.log"
  status=$?
  if [ "$status" != "$expected" ]; then
    echo "race-headless $* ended with exit status $status:"
    head -n 1 "$out.txt"
    tail -n 5 "$out.log"
    exit 1
  fi
}
run="--kind drag --policy full-throttle --frames 400 --png-every 25"
race first 3 $run
race again 3 $run
race seeded 3 $run --seed 2
if ! cmp first.txt again.txt || ! diff -r first again; then
  echo "two runs of the same race differ"
  exit 1
fi
if diff -r first seeded >/dev/null; then
  echo "--seed 2 drew the same race as the run without a seed"
  exit 1
fi
# A jump start ends the race at its first tick.
race jumped 0 --kind drag --policy jump-start --frames 20 --png-every 0
if ! head -n 1 jumped.txt | grep -q '^result=lost endFlags=0x0080 '; then
  echo "a jump start in the first 20 frames did not show its result: $(head -n 1 jumped.txt)"
  exit 1
fi
# The police's roll, their trigger and their chase are the race's draws: with the seed the cop comes,
# switches the siren on (sound 6) and busts the player.
race busted 0 --dos --kind road --policy drive --frames 6000 --png-every 0 --seed 3
if ! head -n 1 busted.txt | grep -q '^result=lost endFlags=0x0041 ' || ! grep -q '^sound play 6 ' busted.txt; then
  echo "the DOS road race under seed 3 did not end in a bust after a siren: $(head -n 1 busted.txt)"
  exit 1
fi
