#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=()
source scripts/setup.sh
install_missing_packages
build build

cd build
ctest --output-on-failure --timeout 300
