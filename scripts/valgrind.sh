#!/usr/bin/env bash
# Runs one self-check of the built-in world under valgrind's memcheck (about two minutes).
# Fails on any memory error or leak outside the system libraries named in tests/valgrind.supp.
#   bash scripts/valgrind.sh [build-folder]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
# Unloaded drivers keep their names in the stacks, so that the suppressions can match them.
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software} \
    valgrind --error-exitcode=1 --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite,indirect,possible --keep-debuginfo=yes --num-callers=40 \
    --suppressions="$root/tests/valgrind.supp" "$build/kelmar.bin" --smoke-test
