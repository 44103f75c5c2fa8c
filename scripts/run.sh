#!/usr/bin/env bash
# Builds everything (packages, program, data) and starts the program with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh" >&2
exec "$root/${BUILD_DIR:-build}/kelmar.bin" "$@"
