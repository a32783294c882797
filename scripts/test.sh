#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer (warnings
# as errors), runs every fuzz target for a few seconds in its own build tree (clang), then every
# test headless. CI runs exactly this.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every draw of chance in the tests starts from one seed, QW_TEST_SEED; other text than a number is
# refused before anything is built (scripts/test-seed.sh).
. scripts/test-seed.sh

bash scripts/install-deps.sh

# Formatting is part of the build: code clang-format would change fails.
mapfile -t files < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
if [ ${#files[@]} -gt 0 ]; then
  clang-format --dry-run --Werror "${files[@]}"
fi

build=${QW_BUILD_DIR:-build-asan}
jobs=$(nproc)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQW_SANITIZE=ON -DQW_WERROR=ON
cmake --build "$build" -j "$jobs"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# A short pass of every fuzz target, so that a reader that fails on its own seeds never lands.
# libFuzzer takes seed 0 as "draw one": test seed 0 gives it 4294967295 instead, which repeats.
fuzz_seed=$seed
[ "$seed" -ne 0 ] || fuzz_seed=4294967295
QW_FUZZ_BUILD_DIR=${QW_FUZZ_BUILD_DIR:-build-fuzz} QW_FUZZ_BUILD_JOBS="$jobs" QW_FUZZ_SEED="$fuzz_seed" \
  bash scripts/fuzz.sh "${QW_FUZZ_SECONDS:-4}"

ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600

# Two minutes and three rounds at least of the career scripts over and over in one process: no step
# may fail and memory must stay flat from round to round. The scripts themselves ran once above, as tests.
QW_BUILD_DIR="$build" QW_SOAK_SEED="${QW_SOAK_SEED:-$seed}" bash scripts/soak.sh "${QW_SOAK_MINUTES:-2}"
