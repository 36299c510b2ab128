#!/usr/bin/env bash
# Remakes docs/screenshot-web.png: the web page in Chromium as a phone shows it, after 黄,
# 紫, 金 and 「計算」.
#
#   scripts/screenshot-web.sh [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-docs/screenshot-web.png}")
source scripts/setup.sh
install_missing_packages build web
install_node_modules
build build
MAKIMAKIN_WEB_SITE=$PWD/build/window/web/site node tests/window/web/screenshot.mjs "$out"
echo "screenshot: $out"
