#!/usr/bin/env bash
# Builds the release program and the benchmarks in build-bench/, then runs them:
#   bench/run.sh              every benchmark
#   bench/run.sh evaluation   EvaluateSelection per evaluation (Google Benchmark)
#   bench/run.sh startup [N]  start-up time and peak memory, N interleaved runs (default 20)
#   bench/run.sh photo        the colour reading on synthetic photos: confusion tables (Markdown)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/setup.sh
install_missing_packages build analysis
build build-bench -DMAKIMAKIN_BENCHMARKS=ON -DBUILD_TESTING=OFF -DMAKIMAKIN_WINDOWS=OFF

what=${1:-all}
runs=${2:-20}

if [ "$what" = all ] || [ "$what" = evaluation ]; then
    build-bench/bench/bench_evaluation --benchmark_min_time=1
fi

if [ "$what" = all ] || [ "$what" = photo ]; then
    build-bench/bench/photobench
fi

if [ "$what" = all ] || [ "$what" = startup ]; then
    scratch=$(mktemp -d)
    xvfb=
    cleanup() {
        [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
        rm -rf "$scratch"
    }
    trap cleanup EXIT

    # A display of its own, with no window manager: nothing else draws or decorates.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done
    [ -s "$scratch/display" ] || { echo "bench: Xvfb did not start" >&2; exit 1; }

    mkdir -m 700 "$scratch/runtime"
    # Both programs start alike: the same display, locale, platform and session.
    env -i PATH="$PATH" HOME="$scratch" DISPLAY=":$(cat "$scratch/display")" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch/runtime" \
        build-bench/bench/startupbench "$runs" build-bench/window/makimakin \
        build-bench/bench/startup_reference
fi
