#!/bin/sh
# The seed check of scripts/test.sh (the folder scripts/ is $1) refuses a QW_TEST_SEED that is not a
# decimal number from 0 to 4294967295, with exit status 2 and before anything is installed or built,
# and hands on the number it reads, leading zeros and all. test.sh runs from a copy of the folder
# whose install-deps.sh only prints the seed it was handed and stops the script there.
scripts=$(mktemp -d) || exit 1
trap 'rm -rf "$scripts"' EXIT
mkdir "$scripts/scripts"
cp "$1/test.sh" "$1/test-seed.sh" "$scripts/scripts/"
printf 'echo "seed $QW_TEST_SEED"\nexit 3\n' > "$scripts/scripts/install-deps.sh"
check() {
  bash "$scripts/scripts/test.sh"
}
fail=0
for text in abc 12x -1 +3 ' 7' '7 ' 0x10 1e3 4294967296 00004294967296 99999999999; do
  out=$(QW_TEST_SEED=$text check 2>&1)
  status=$?
  if [ "$status" != 2 ] || [ "$out" != "QW_TEST_SEED=$text is not a number from 0 to 4294967295" ]; then
    echo "QW_TEST_SEED='$text' is not refused before the install: exit status $status, '$out'"
    fail=1
  fi
done
for case in 00:0 0:0 007:7 4294967295:4294967295 0004294967295:4294967295 :1; do
  text=${case%%:*}
  want=${case#*:}
  out=$(QW_TEST_SEED=$text check 2>&1)
  if [ "$out" != "seed $want" ]; then
    echo "QW_TEST_SEED='$text' is not handed on as $want: '$out'"
    fail=1
  fi
done
out=$(unset QW_TEST_SEED; check 2>&1)
[ "$out" = "seed 1" ] || { echo "without QW_TEST_SEED the seed handed on is not 1: '$out'"; fail=1; }
exit $fail
