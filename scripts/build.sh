#!/usr/bin/env bash
# Builds the program, tests, benchmarks and the data directory into BUILD_DIR (default build/).
# KELMAR_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/deps.sh
if [[ "${KELMAR_SANITIZE:-0}" == 1 ]]; then
    build=${BUILD_DIR:-build-sanitize}
    sanitize=ON
else
    build=${BUILD_DIR:-build}
    sanitize=OFF
fi
cmake -S . -B "$build" -DKELMAR_SANITIZE=$sanitize >/dev/null
cmake --build "$build" --parallel "$(nproc)"
bash scripts/build-data.sh "$build/data"
