#!/usr/bin/env bash
# Builds the release twice, from two copies of the source tree in different folders and at
# different times, and checks that every artefact in dist/ is the same to the byte.
#
#   reproducible.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The commit's time stamp, as release.sh would take it from git in a clone.
SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct)
export SOURCE_DATE_EPOCH

copy() {
    mkdir -p "$2"
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
        (cd "$source_dir" && xargs -0 cp --parents -t "$2" 2>/dev/null || true)
}

copy "$source_dir" "$work/first"
copy "$source_dir" "$work/second/deeper/elsewhere"
(cd "$work/first" && ./release.sh)
sleep 1 # a second apart at least, so that any clock time would show
(cd "$work/second/deeper/elsewhere" && ./release.sh)

a=$work/first/dist
b=$work/second/deeper/elsewhere/dist
status=0
expected=(SHA256SUMS '*.deb' '*setup*.exe' '*win64*.zip' '*-web.zip')
for pattern in "${expected[@]}"; do
    # shellcheck disable=SC2206
    files=($a/$pattern)
    if [ ! -e "${files[0]}" ]; then
        echo "FAIL: no $pattern in dist/" >&2
        status=1
    fi
done
for file in "$a"/*; do
    name=$(basename "$file")
    if cmp -s "$file" "$b/$name"; then
        echo "ok: $name is the same in both builds ($(stat -c %s "$file") bytes)"
    else
        echo "FAIL: $name differs between the two builds" >&2
        status=1
    fi
done
[ "$(ls "$a")" = "$(ls "$b")" ] || { echo "FAIL: the two dist/ folders hold different files" >&2; status=1; }

# Debian's own checks on the package a user installs: no error, no warning. (Run as root,
# lintian says so first; that line is about this test, not the package.)
for deb in "$a"/*.deb; do
    echo "lintian $(basename "$deb")"
    findings=$(lintian "$deb" 2>&1 | grep -vx 'running with root privileges is not recommended!' || true)
    if [ -n "$findings" ]; then
        echo "$findings"
        echo "FAIL: lintian on $(basename "$deb")" >&2
        status=1
    else
        echo "ok: lintian has nothing to say"
    fi
done
exit $status
