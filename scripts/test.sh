#!/usr/bin/env bash
# Installs what is missing, builds brev and its tests, and runs every test
# headless. With --sanitize the suite is built and run with AddressSanitizer
# (leak detection included) and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

builddir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
    builddir=build-sanitize
    flags=(-DCMAKE_BUILD_TYPE=Debug -DBREV_SANITIZE=ON -DBREV_BENCH=OFF)
fi
bash scripts/deps.sh "$builddir"
cmake -S . -B "$builddir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$builddir" -j"$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$builddir" --output-on-failure -j"$(nproc)"
