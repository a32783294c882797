#!/bin/sh
# race-headless drives its race on its own clock and from its own draws: two runs with the same
# options print the same lines and write the same pictures, byte for byte, however fast the machine
# draws them, and another seed gives another race. The race is a few hundred frames of a drag race,
# under way but not ended, so each run says result=none with exit status 3.
#   race_headless_repeats.sh RACE_HEADLESS DATA_DIR   (run in an empty folder of its own)
tool=$1
data=$2
race() {
  out=$1
  shift
  rm -rf "$out"
  "$tool" --data "$data" --game 0 --kind drag --policy full-throttle --frames 400 --png-every 25 \
    --out "$out" "$@" >"$out.txt" 2>"$out.log"
  status=$?
  if [ "$status" != 3 ]; then
    echo "race-headless $* ended with exit status $status:"
    tail -n 5 "$out.log"
    exit 1
  fi
}
race first
race again
race seeded --seed 2
if ! cmp first.txt again.txt || ! diff -r first again; then
  echo "two runs of the same race differ"
  exit 1
fi
if diff -r first seeded >/dev/null; then
  echo "--seed 2 drew the same race as the run without a seed"
  exit 1
fi
