#!/usr/bin/env bash
# Builds everything and runs the whole test suite. KELMAR_SANITIZE=1 runs it under ASan and UBSan.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh"
if [[ "${KELMAR_SANITIZE:-0}" == 1 ]]; then
    build=${BUILD_DIR:-build-sanitize}
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
    build=${BUILD_DIR:-build}
fi
ctest --test-dir "$root/$build" --output-on-failure --parallel "$(nproc)"
# A short pass of the loader fuzzers; scripts/fuzz.sh with a larger count runs a long one.
bash "$root/scripts/fuzz.sh" "${KELMAR_FUZZ_RUNS:-5000}"
