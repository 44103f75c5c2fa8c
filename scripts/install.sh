#!/usr/bin/env bash
# Builds everything and installs the program under PREFIX (default /usr/local):
# PREFIX/lib/kelmar/{kelmar.bin,data/}, the launcher PREFIX/bin/kelmar, the desktop entry,
# the icon, the AppStream metainfo and the documentation with the data licences.
#   bash scripts/install.sh [--no-build] [PREFIX]
# --no-build installs what BUILD_DIR (default build/) already holds.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-build}
[[ "$build" == /* ]] || build=$root/$build

if [[ "${1:-}" == --no-build ]]; then
    shift
else
    bash "$root/scripts/build.sh"
fi
prefix=${1:-/usr/local}
[[ $# -le 1 ]] || { echo "usage: $0 [--no-build] [PREFIX]" >&2; exit 2; }

cmake --install "$build" --prefix "$prefix" --strip
# Desktops pick up the new entry at once where the cache tool exists.
if command -v update-desktop-database >/dev/null && [[ -w "$prefix/share/applications" ]]; then
    update-desktop-database -q "$prefix/share/applications" || true
fi
echo "Kelmar installiert in $prefix; Start: $prefix/bin/kelmar" >&2
