#!/usr/bin/env bash
# Installs what is missing, builds, and starts makimakin.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=()
source scripts/setup.sh
install_missing_packages
build build

exec ./build/window/makimakin
