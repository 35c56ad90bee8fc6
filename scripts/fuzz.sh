#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz and runs each one
# for a bounded time: the seconds per target are the first argument, else
# FUZZ_SECONDS, else 60. The corpora grow under build-fuzz/corpus from one run
# to the next. Exits non-zero when a target fails; the input that made it
# fail is kept under build-fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${FUZZ_SECONDS:-60}}
builddir=build-fuzz

export BREV_FUZZ=1
bash scripts/deps.sh "$builddir"

# A failure's stack is named through LLVM's symbolizer; without it the
# report shows bare addresses. ASan's runtime also prints the UBSan and leak
# reports of these targets, so this one setting serves all three.
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
if [ ! -x "$symbolizer" ]; then
    echo "fuzz: no $symbolizer (Debian package llvm-14): crashes could not be symbolised" >&2
    exit 1
fi
export ASAN_SYMBOLIZER_PATH=$symbolizer

cmake -S . -B "$builddir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREV_FUZZ=ON -DBREV_TESTS=OFF -DBREV_BENCH=OFF >/dev/null
cmake --build "$builddir" -j"$(nproc)" --target fuzz_wave fuzz_profile brevsynth

# Seeds: small hand-made inputs, and the game's own recordings for the
# WAVE reader (read no further than -max_len).
seeds=$builddir/seeds
rm -rf "$seeds"
bash fuzz/seeds.sh "$seeds"
"$builddir/assets/brevsynth" "$seeds/sounds"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$builddir/artifacts"
failed=()

# run NAME "LIBFUZZER_FLAGS" SEED_DIR...
run() {
    local name=$1 flags=$2
    shift 2
    local corpus=$builddir/corpus/$name log=$builddir/$name.log
    mkdir -p "$corpus"
    echo "== $name: $seconds s"
    if "$builddir/fuzz/$name" -max_total_time="$seconds" -timeout=10 $flags \
        -print_final_stats=1 -artifact_prefix="$builddir/artifacts/$name-" \
        "$corpus" "$@" >"$log" 2>&1; then
        grep -E '^#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::peak_rss_mb' "$log" || true
    else
        tail -n 60 "$log"
        failed+=("$name")
    fi
}

run fuzz_wave "-max_len=4096" "$seeds/wave" "$seeds/sounds"
# The store reads a file with no allocation beyond a few times its size:
# any single allocation above 4 MB fails the run.
run fuzz_profile "-max_len=1024 -malloc_limit_mb=4" "$seeds/profile"

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing failed: ${failed[*]} (inputs under $builddir/artifacts)"
    exit 1
fi
