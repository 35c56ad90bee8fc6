#!/usr/bin/env bash
# Installs what is missing, builds brev and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target brev -j"$(nproc)"
exec ./build/src/brev "$@"
