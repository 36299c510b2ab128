#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the extra stages in
# scripts/stages/ (each one fails the run on a finding), then the main suite.
set -euo pipefail
cd "$(dirname "$0")"

# One run at a time in this tree: runs share the build folders.
exec 9>.test.lock
flock 9

source scripts/setup.sh
mapfile -t lists < <(all_package_lists)
install_missing_packages "${lists[@]}"
install_node_modules
ensure_locales ja_JP.UTF-8 de_DE.UTF-8
build build

for stage in scripts/stages/*.sh; do
    [ -e "$stage" ] || continue
    echo "== $(basename "$stage" .sh)"
    bash "$stage"
done

cd build
ctest --output-on-failure --timeout 300
