#!/usr/bin/env bash
# Static analysis of the program's own code in core/, window/ and app/: clang-tidy with the
# checks in .clang-tidy, then cppcheck. Any finding fails the run.
set -euo pipefail

dir=build-analysis
# Configured only: the analysers need the compile commands and the generated headers.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DBUILD_TESTING=OFF >/dev/null

root=$(pwd)
mapfile -t sources < <(
    sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$dir/compile_commands.json" |
        grep -E "^$root/(core|window|app)/([^/]+/)?[^/]+\.cpp$" | sort -u
)
if [ "${#sources[@]}" -eq 0 ]; then
    echo "static analysis: no sources found in $dir/compile_commands.json" >&2
    exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Headers are checked where the sources include them; the images in app/images/ are data.
if ! printf '%s\0' "${sources[@]}" |
    xargs -0 -n 1 -P 2 clang-tidy -p "$dir" --quiet \
        --header-filter="^$root/(core|window|app)/([^/]+/)?[^/]+\.h$" >"$log" 2>&1; then
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$log" >&2 || true
    echo "static analysis: clang-tidy has findings" >&2
    exit 1
fi

if ! cppcheck --quiet --std=c++20 --language=c++ --library=qt \
    --enable=warning,style,performance,portability --inline-suppr --error-exitcode=1 \
    -I . -I "$dir/app" "${sources[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    echo "static analysis: cppcheck has findings" >&2
    exit 1
fi
echo "static analysis: ${#sources[@]} files, clang-tidy and cppcheck clean"
