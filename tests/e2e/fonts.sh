#!/usr/bin/env bash
# Unpacks Japanese fonts from Debian's packages into DIR, one folder per package, so that
# tests can offer the program exactly one Japanese face through a private fontconfig
# configuration. Nothing is installed on the machine. The .debs are kept in DIR/debs, so a
# second run downloads nothing.
#
#   fonts.sh DIR PACKAGE...
set -euo pipefail
dir=$1
shift
mkdir -p "$dir/debs"

download() {
    # As root apt cannot drop to its sandbox user in a private folder; it says so.
    (cd "$dir/debs" && apt-get download -q "$1" 2>&1 >/dev/null | grep -v unsandboxed) || true
    compgen -G "$dir/debs/${1}_*.deb" >/dev/null
}

updated=
for package in "$@"; do
    [ -d "$dir/$package" ] && continue
    if ! compgen -G "$dir/debs/${package}_*.deb" >/dev/null && ! download "$package"; then
        # A machine whose package lists were never fetched, or were cleaned.
        if [ -z "$updated" ]; then
            sudo=()
            [ "$(id -u)" -ne 0 ] && sudo=(sudo)
            "${sudo[@]}" apt-get update -qq >/dev/null
            updated=yes
        fi
        download "$package" || { echo "fonts.sh: cannot download $package" >&2; exit 1; }
    fi
    rm -rf "$dir/$package.partial"
    dpkg -x "$(compgen -G "$dir/debs/${package}_*.deb" | head -n 1)" "$dir/$package.partial"
    mv "$dir/$package.partial" "$dir/$package"
done
