#!/usr/bin/env bash
# The freedesktop.org validators on the desktop entry and the AppStream metadata: no
# error, no warning, no hint.
#
#   validate.sh DESKTOP_FILE METAINFO_FILE
set -uo pipefail
desktop=$1
metainfo=$2
failed=0

echo "desktop-file-validate $(basename "$desktop")"
output=$(desktop-file-validate "$desktop" 2>&1)
status=$?
[ -n "$output" ] && echo "$output"
if [ $status -ne 0 ] || [ -n "$output" ]; then
    echo "FAIL: desktop entry"
    failed=1
fi

echo "appstreamcli validate --no-net --pedantic $(basename "$metainfo")"
output=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1)
status=$?
echo "$output"
# Success is one line; anything else is a finding, pedantic ones included.
if [ $status -ne 0 ] || [ "$(grep -c . <<<"$output")" -ne 1 ]; then
    echo "FAIL: metainfo"
    failed=1
fi

[ $failed -eq 0 ] && echo "both valid"
exit $failed
