#!/usr/bin/env bash
# Installs what is missing, builds a release and starts the game. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQW_BUILD_TESTS=OFF -DQW_BUILD_BENCH=OFF
cmake --build build-release -j "$(nproc)" --target quernwick
exec ./build-release/src/quernwick "$@"
