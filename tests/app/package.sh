#!/usr/bin/env bash
# Installs the program as a user would, both ways, and starts what was installed:
#  1. `cmake --install` into a temporary prefix: the files land in the standard places;
#  2. `cpack -G DEB` makes the .deb; its control fields are checked, it is unpacked into a
#     temporary root with `dpkg -x`, and the unpacked program is started on a private Xvfb
#     until its window titled まきまきん shows.
#
#   package.sh SOURCE_DIR BUILD_DIR APP_ID
set -euo pipefail
source_dir=$1
build_dir=$2
app_id=$3

source "$source_dir/scripts/xvfb.sh"
work=$(mktemp -d)
app=
cleanup() {
    if [ -n "$app" ]; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expected_files() {
    local prefix=$1
    echo "$prefix/bin/makimakin"
    echo "$prefix/share/applications/$app_id.desktop"
    echo "$prefix/share/doc/makimakin/changelog.gz"
    echo "$prefix/share/doc/makimakin/copyright"
    echo "$prefix/share/man/man1/makimakin.1.gz"
    for size in 32 48 64 128 256; do
        echo "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done
    echo "$prefix/share/metainfo/$app_id.metainfo.xml"
}

echo "== cmake --install"
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
diff <(expected_files "$work/prefix" | sort) <(find "$work/prefix" -type f | sort) ||
    fail "cmake --install put other files than expected"
expected_files "${work}/prefix" | sed "s|$work/prefix|<prefix>|"

echo "== cpack -G DEB"
(cd "$build_dir" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    fail "cpack"
}
arch=$(dpkg --print-architecture)
deb="$work/package/makimakin_1.00_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$work/package")"
echo "$(basename "$deb")"
dpkg-deb --field "$deb" Package Version Architecture Maintainer Section Depends
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = makimakin ] || fail "Package"
[ "$(field Version)" = 1.00 ] || fail "Version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture"
[ -n "$(field Maintainer)" ] || fail "Maintainer"
[ "$(field Section)" = electronics ] || fail "Section"
# A Japanese Gothic face, any of several.
fonts="fonts-ipafont-gothic | fonts-noto-cjk | fonts-vlgothic | fonts-takao-gothic"
field Depends | tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep -qxF "$fonts" ||
    fail "Depends lacks '$fonts'"
# Computed by dpkg-shlibdeps from the program's libraries: Qt Widgets and the C++ runtime.
for package in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
    grep -qxF "$package" <<<"$depends" || fail "Depends lacks $package"
done
[[ "$(field Description)" == *"まきまきん"* ]] || fail "Description"

mkdir "$work/root"
dpkg -x "$deb" "$work/root"
diff <(expected_files "$work/root/usr" | sort) <(find "$work/root" -type f | sort) ||
    fail "the package holds other files than expected"
cmp "$work/root/usr/share/applications/$app_id.desktop" "$build_dir/app/$app_id.desktop"
cmp "$work/root/usr/share/metainfo/$app_id.metainfo.xml" "$build_dir/app/$app_id.metainfo.xml"
# The changelog and the manual page, as written, for `man makimakin` and the package tools.
zcat "$work/root/usr/share/doc/makimakin/changelog.gz" | cmp - "$source_dir/CHANGELOG" ||
    fail "changelog.gz is not CHANGELOG"
zcat "$work/root/usr/share/man/man1/makimakin.1.gz" | cmp - "$source_dir/app/makimakin.1" ||
    fail "makimakin.1.gz is not app/makimakin.1"
man -l "$work/root/usr/share/man/man1/makimakin.1.gz" 2>&1 | grep '^NAME' >/dev/null ||
    fail "man cannot show the manual page"

echo "== the installed program"
start_xvfb
# In a sanitizer build: libxkbcommon-x11 strndup()s the X server's unterminated atom names,
# which ASan's strict_string_checks takes for an overflow; that check is off for the program.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" "$work/root/usr/bin/makimakin" 2>"$work/program.log" &
app=$!
window=$(wait_for_window "まきまきん") || {
    cat "$work/program.log"
    fail "the installed program showed no window"
}
title=$(xdotool getwindowname "$window")
[ "$title" = "まきまきん" ] || fail "window title '$title'"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "window $window titled $title"
echo "package installed and started"
