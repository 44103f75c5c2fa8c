#!/usr/bin/env bash
# Builds everything and packs the installed tree, with the licence COPYING at its top, into
# OUT_DIR (default release/ under the build directory) as kelmar-VERSION-ARCH.tar.gz. It runs on a
# Debian machine of this kind that has only SDL2 (libsdl2-2.0-0) installed, so the binary may need
# no other shared library.
#   bash scripts/release.sh [--no-build] [OUT_DIR]
# --no-build packs what BUILD_DIR (default build/) already holds.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-build}
[[ "$build" == /* ]] || build=$root/$build
fail() { echo "release: $*" >&2; exit 1; }

if [[ "${1:-}" == --no-build ]]; then
    shift
else
    bash "$root/scripts/build.sh"
fi
[[ $# -le 1 ]] || { echo "usage: $0 [--no-build] [OUT_DIR]" >&2; exit 2; }
out=${1:-$build/release}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n "$version" ]] || fail "$build is not a configured build directory"
name=kelmar-$version-$(uname -m)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

cmake --install "$build" --prefix "$stage/$name" --strip >/dev/null
# The licence at the top of the archive, where a downloader looks first.
cp "$root/COPYING" "$stage/$name/COPYING"
# Base libraries of every Debian system, and SDL2.
allowed='^(libSDL2-2\.0\.so\.0|libstdc\+\+\.so\.6|libm\.so\.6|libgcc_s\.so\.1|libc\.so\.6|ld-linux-x86-64\.so\.2)$'
needed=$(readelf -d "$stage/$name/lib/kelmar/kelmar.bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
extra=$(grep -Ev "$allowed" <<<"$needed" || true)
[[ -z "$extra" ]] || fail "kelmar.bin needs libraries beyond SDL2 and the base system: $extra"

mkdir -p "$out"
tar -C "$stage" --owner=0 --group=0 --sort=name -czf "$out/$name.tar.gz.tmp" "$name"
mv "$out/$name.tar.gz.tmp" "$out/$name.tar.gz"
echo "$out/$name.tar.gz"
