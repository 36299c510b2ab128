#!/usr/bin/env bash
# The evaluation under libFuzzer for a bounded time (FUZZ_SECONDS, 20 by default), starting
# from the checked-in seeds; new inputs go to a scratch folder, so the seeds stay as they are.
# Prints how many inputs ran; a finding fails the run and keeps its input in build-fuzz/.
set -euo pipefail

dir=build-fuzz
if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
        -DMAKIMAKIN_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$dir" -j2 --target fuzz_evaluation -- --no-print-directory >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
if ! "$dir/tests/fuzz/fuzz_evaluation" -max_total_time="${FUZZ_SECONDS:-20}" \
    -dict=tests/fuzz/names.dict -artifact_prefix="$(pwd)/$dir/" -print_final_stats=1 \
    "$work/corpus" tests/fuzz/corpus >"$work/log" 2>&1; then
    tail -n 60 "$work/log" >&2
    echo "fuzz: a finding; its input is kept in $dir/" >&2
    exit 1
fi
echo "fuzz: $(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 inputs in \2 s/p' "$work/log"), no finding"
