#!/usr/bin/env bash
# Installs what is missing, builds a release in the repository and starts the game from the folder
# this script was started in (where the game looks for its files first). Arguments go to the game.
# The built program stays at build-release/src/quernwick: start it from there to skip the build.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$repo"
  bash scripts/install-deps.sh
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQW_BUILD_TESTS=OFF -DQW_BUILD_BENCH=OFF
  cmake --build build-release -j "$(nproc)" --target quernwick
)
exec "$repo/build-release/src/quernwick" "$@"
