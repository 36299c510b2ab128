#!/usr/bin/env bash
# Installs what is missing, builds, and starts makimakin.
set -euo pipefail
cd "$(dirname "$0")"

source scripts/setup.sh
install_missing_packages build
build build

exec ./build/window/makimakin
