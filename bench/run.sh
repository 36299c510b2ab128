#!/usr/bin/env bash
# Builds the release program and the benchmarks in build-bench/, then runs them:
#   bench/run.sh              every benchmark
#   bench/run.sh evaluation   EvaluateSelection per evaluation (Google Benchmark)
#   bench/run.sh startup [N]  start-up time and peak memory, N interleaved runs (default 20)
#   bench/run.sh photo        the colour reading on synthetic photos: confusion tables (Markdown);
#                             a 50-megapixel photo in the box (Qt, Chromium, Firefox)
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-all}

source scripts/setup.sh
install_missing_packages build analysis
# The photo benchmark also opens the page in the browsers.
if [ "$what" = all ] || [ "$what" = photo ]; then
    install_missing_packages web
    install_node_modules
fi
build build-bench -DMAKIMAKIN_BENCHMARKS=ON -DBUILD_TESTING=OFF -DMAKIMAKIN_WINDOWS=OFF

runs=${2:-20}

if [ "$what" = all ] || [ "$what" = evaluation ]; then
    build-bench/bench/bench_evaluation --benchmark_min_time=1
fi

if [ "$what" = all ] || [ "$what" = photo ]; then
    build-bench/bench/photobench

    # A 50-megapixel JPEG (8660 x 5774), as a phone takes: opened in the 写真 box and read at
    # one tap, against Qt's own decode of it; medians of interleaved runs.
    photos=$(mktemp -d)
    convert -size 600x400 'xc:rgb(235,235,230)' -fill 'rgb(150,190,215)' \
        -draw 'roundrectangle 120,90 540,320 30,30' -fill 'rgb(170,40,40)' \
        -draw 'circle 300,200 316,200' +noise Gaussian -resize '8660x5774!' -quality 90 \
        "$photos/50mp.jpg"
    for _ in 1 2 3 4 5; do
        for mode in box reference; do
            QT_QPA_PLATFORM=offscreen build-bench/bench/photodecode "$mode" "$photos/50mp.jpg" \
                >>"$photos/$mode"
        done
    done
    python3 - "$photos" <<'REPORT'
import statistics, sys
rows = {m: [list(map(float, l.split())) for l in open(f"{sys.argv[1]}/{m}")]
        for m in ("box", "reference")}
med = {m: [statistics.median(r[i] for r in rows[m]) for i in range(3)] for m in rows}
print("\n### A 50-megapixel photo: the 写真 box against Qt's own decode (medians of 5)\n")
print("| | time (ms) | peak memory (MiB) | pixels decoded |\n|---|---|---|---|")
for m, name in (("box", "opened in the box, one tap read"), ("reference", "QImageReader::read")):
    print(f"| {name} | {med[m][0]:.0f} | {med[m][1] / 1024:.0f} | {med[m][2] / 1e6:.1f} M |")
print(f"| ratio | {med['box'][0] / med['reference'][0]:.2f} | "
      f"{med['box'][1] / med['reference'][1]:.2f} | |")
REPORT

    # The same photo in the 写真 box on the page, in Chromium and Firefox, against each
    # browser's own whole decode of it; medians of interleaved runs, each in a fresh browser.
    for engine in chromium firefox; do
        : >"$photos/box-$engine"
        : >"$photos/reference-$engine"
        for _ in 1 2 3 4 5; do
            for mode in box reference; do
                MAKIMAKIN_ENGINE=$engine MAKIMAKIN_WEB_SITE="$PWD/build-bench/window/web/site" \
                    node bench/photodecode.mjs "$mode" "$photos/50mp.jpg" >>"$photos/$mode-$engine"
            done
        done
    done
    python3 - "$photos" <<'REPORT'
import statistics, sys
print("\n### The same photo on the page: the 写真 box against the browser's whole decode "
      "(medians of 5)\n")
print("| browser | box: time (ms) | box: peak (MiB) | whole decode: time (ms) | "
      "whole decode: peak (MiB) | time ratio | memory ratio |\n|---|---|---|---|---|---|---|")
for engine in ("chromium", "firefox"):
    med = {m: [statistics.median(float(l.split()[i]) for l in open(f"{sys.argv[1]}/{m}-{engine}"))
               for i in range(2)] for m in ("box", "reference")}
    print(f"| {engine} | {med['box'][0]:.0f} | {med['box'][1] / 1024:.0f} | "
          f"{med['reference'][0]:.0f} | {med['reference'][1] / 1024:.0f} | "
          f"{med['box'][0] / med['reference'][0]:.2f} | {med['box'][1] / med['reference'][1]:.2f} |")
REPORT
    rm -rf "$photos"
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
