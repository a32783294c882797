# shellcheck shell=bash
# Sourced by scripts/test.sh, in bash, before anything is installed or built.
# Every draw of chance in the tests starts from one seed, so that a run gives the same verdict
# again: the tests' random engines, the fuzzers' and the soak's. QW_TEST_SEED=<n> runs from another,
# a decimal number from 0 to 4294967295 as the programs read it, leading zeros and all ("00" is 0);
# it is handed on as that number. Other text is refused before anything is built.
seed=${QW_TEST_SEED:-1}
if ! [[ $seed =~ ^0*([0-9]{1,10})$ ]] || [ "$((10#${BASH_REMATCH[1]}))" -gt 4294967295 ]; then
  echo "QW_TEST_SEED=$seed is not a number from 0 to 4294967295" >&2
  exit 2
fi
seed=$((10#${BASH_REMATCH[1]}))
export QW_TEST_SEED=$seed
