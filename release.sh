#!/usr/bin/env bash
# Builds every release artefact into dist/: the Debian package, the Windows installer, the
# portable Windows zip, the web page's zip, and SHA256SUMS over them. The same commit gives
# the same bytes, whatever folder it is built in and whenever: every time stamp is the
# commit's.
set -euo pipefail
cd "$(dirname "$0")"

source scripts/setup.sh
install_missing_packages build package windows web

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export TZ=UTC LC_ALL=C.UTF-8
umask 022

rm -rf build-release dist
mkdir dist
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-release -j2 -- --no-print-directory >/dev/null

# The Debian package, with time stamps from SOURCE_DATE_EPOCH.
(cd build-release && cpack -G DEB >/dev/null 2>&1)
cp build-release/makimakin_*.deb dist/
# The Windows installer and the portable zip, made by the build from the cross-built program.
cp build-release/app/*-win64-setup.exe build-release/app/*-win64.zip dist/
# The web page, with index.html at the zip's top.
cp build-release/window/web/*-web.zip dist/

(cd dist && sha256sum -- * >SHA256SUMS)
echo "release: $(ls dist | tr '\n' ' ')"
