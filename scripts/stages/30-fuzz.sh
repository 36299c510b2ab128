#!/usr/bin/env bash
# The evaluation, the reading of typed values and of photos under libFuzzer, each for a bounded time
# (FUZZ_SECONDS, 20 by default), starting from the checked-in seeds; new inputs go to a scratch folder, so the seeds stay as they are.
# Prints how many inputs ran; a finding fails the run and keeps its input in build-fuzz/.
set -euo pipefail

dir=build-fuzz
if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
        -DMAKIMAKIN_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$dir" -j2 --target fuzz_evaluation fuzz_reverselookup \
    fuzz_photoreading -- --no-print-directory \
    >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fuzz TARGET DICTIONARY SEEDS: one target for the bounded time.
fuzz() {
    local target=$1 dictionary=$2 seeds=$3
    mkdir "$work/$target"
    if ! "$dir/tests/fuzz/$target" -max_total_time="${FUZZ_SECONDS:-20}" \
        ${dictionary:+-dict="$dictionary"} -artifact_prefix="$(pwd)/$dir/" -print_final_stats=1 \
        "$work/$target" "$seeds" >"$work/log" 2>&1; then
        tail -n 60 "$work/log" >&2
        echo "fuzz: $target has a finding; its input is kept in $dir/" >&2
        exit 1
    fi
    echo "fuzz: $target, $(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 inputs in \2 s/p' "$work/log"), no finding"
}

# The evaluation from the list texts, the reading of a typed value, and of a tapped photo
# (no dictionary: its input is numbers and pixels).
fuzz fuzz_evaluation tests/fuzz/names.dict tests/fuzz/corpus
fuzz fuzz_reverselookup tests/fuzz/units.dict tests/fuzz/corpus-reverselookup
fuzz fuzz_photoreading "" tests/fuzz/corpus-photoreading
