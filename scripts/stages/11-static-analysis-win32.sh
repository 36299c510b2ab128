#!/usr/bin/env bash
# Static analysis of the Windows front end (window/win32/), which only the MinGW-w64 cross
# build compiles: clang-tidy with the tree's checks against the MinGW-w64 headers, then
# cppcheck. Any finding fails the run.
set -euo pipefail

dir=build-analysis-win32
# Configured only: the generated identity header.
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null

cxx=$(find /usr/lib/gcc/x86_64-w64-mingw32 -maxdepth 1 -name '*-win32' | sort -V | tail -n 1)
flags=(--target=x86_64-w64-mingw32 -std=c++20 -DUNICODE -D_UNICODE -DNOMINMAX
    -DWIN32_LEAN_AND_MEAN -D_WIN32_WINNT=0x0601 -I . -I "$dir/app" -nostdinc++
    -isystem "$cxx/include/c++" -isystem "$cxx/include/c++/x86_64-w64-mingw32"
    -isystem /usr/x86_64-w64-mingw32/include)
root=$(pwd)
sources=(window/win32/*.cpp)

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! printf '%s\0' "${sources[@]}" |
    xargs -0 -I{} -P 2 clang-tidy --quiet {} \
        --header-filter="^$root/window/([^/]+/)?[^/]+\.h$" -- "${flags[@]}" >"$log" 2>&1; then
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$log" >&2 || true
    echo "static analysis (win32): clang-tidy has findings" >&2
    exit 1
fi

if ! cppcheck --quiet --std=c++20 --language=c++ -D_WIN32 \
    --enable=warning,style,performance,portability --inline-suppr --error-exitcode=1 \
    -I . -I "$dir/app" "${sources[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    echo "static analysis (win32): cppcheck has findings" >&2
    exit 1
fi
echo "static analysis (win32): ${#sources[@]} files, clang-tidy and cppcheck clean"
