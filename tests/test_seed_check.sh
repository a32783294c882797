#!/bin/sh
# The seed check of scripts/test.sh (scripts/test-seed.sh, given as $1) refuses a QW_TEST_SEED that
# is not a decimal number from 0 to 4294967295, with exit status 2, and hands on the number it reads,
# leading zeros and all.
check() {
  bash -c 'set -euo pipefail; . "$1"; echo "$QW_TEST_SEED"' check "$1"
}
fail=0
for text in abc 12x -1 +3 ' 7' '7 ' 0x10 1e3 4294967296 00004294967296 99999999999; do
  err=$(QW_TEST_SEED=$text check "$1" 2>&1 >/dev/null)
  status=$?
  if [ "$status" != 2 ] || [ "$err" != "QW_TEST_SEED=$text is not a number from 0 to 4294967295" ]; then
    echo "QW_TEST_SEED='$text' is not refused: exit status $status, '$err'"
    fail=1
  fi
done
for case in 00:0 0:0 007:7 4294967295:4294967295 0004294967295:4294967295 :1; do
  text=${case%%:*}
  want=${case#*:}
  seed=$(QW_TEST_SEED=$text check "$1")
  if [ "$seed" != "$want" ]; then
    echo "QW_TEST_SEED='$text' is read as '$seed', not $want"
    fail=1
  fi
done
seed=$(unset QW_TEST_SEED; check "$1")
[ "$seed" = 1 ] || { echo "without QW_TEST_SEED the seed is '$seed', not 1"; fail=1; }
exit $fail
