#!/usr/bin/env bash
# The test suite of the Linux program once more (the Windows program, the web page and the
# release have nothing of it to check), built with AddressSanitizer (LeakSanitizer on) and
# UndefinedBehaviorSanitizer in a folder of its own. A report ends the process that made it
# with an error, so that its test fails.
set -euo pipefail
source scripts/setup.sh

dir=build-asan
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The compiler's warnings are the main build's to show; here they only say it fails.
if ! build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAKIMAKIN_SANITIZE=ON \
    -DMAKIMAKIN_WINDOWS=OFF -DMAKIMAKIN_WEB=OFF 2>"$log"; then
    cat "$log" >&2
    exit 1
fi

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:check_initialization_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

if ! (cd "$dir" && ctest --output-on-failure --timeout 600 -LE "wine|release|web") >"$log" 2>&1; then
    cat "$log" >&2
    echo "sanitizers: a test failed or a sanitizer reported" >&2
    exit 1
fi
echo "sanitizers: $(grep -E '^[0-9]+% tests passed' "$log")"
