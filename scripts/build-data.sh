#!/bin/bash
# Builds the world data into a cache keyed by its inputs and places it in DEST.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: scripts/build-data.sh DEST" >&2
    exit 2
fi
dest=$1
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${KELMAR_CACHE:-/var/cache/kelmar}
tool=$root/tools/worldgen
fail() { echo "build-data: $*" >&2; exit 1; }

# Debian's python3, whatever python3 comes first on the PATH.
python=/usr/bin/python3
packages=(gmt gmt-gshhg-full gdal-bin python3-gdal python3-numpy python3-scipy python3-pil librsvg2-bin nodejs)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "build-data: installing ${missing[*]}" >&2
    { DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2 ||
      { apt-get update -q >&2 &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2; }; } ||
        fail "cannot install ${missing[*]}"
fi

mkdir -p "$cache/data" || fail "cannot create the cache $cache"
# Fetches what is missing and prints the data key; a source that is missing or cannot be read stops
# here, naming it.
key=$(cd "$tool" && "$python" -m worldgen key "$cache") || fail "sources unavailable; $dest keeps its previous files"
built=$cache/data/$key

if [ ! -f "$built/.complete" ]; then
    echo "build-data: building data $key (a first run takes minutes)" >&2
    work=$(mktemp -d "$cache/data/.build-$key-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    if ! (cd "$tool" && "$python" -m worldgen build "$cache" "$work"); then
        fail "data build failed; $dest keeps its previous files"
    fi
    touch "$work/.complete"
    rm -rf "$built"
    mv -T "$work" "$built"
    trap - EXIT
    # Keep the six newest builds, so other checkouts' links stay valid without filling the disk.
    ls -1dt "$cache"/data/*/ | tail -n +7 | xargs -r rm -rf
else
    echo "build-data: data $key up to date" >&2
fi

# Only the files named in the manifest belong to this script; other tools share DEST.
mkdir -p "$dest" || fail "cannot create $dest"
manifest=$dest/.worldgen-files
if [ -f "$manifest" ]; then
    while IFS= read -r old; do
        [ -e "$built/$old" ] || rm -f "$dest/$old"
    done < "$manifest"
fi
: > "$manifest.tmp"
for file in "$built"/*; do
    name=$(basename "$file")
    ln -sfn "$file" "$dest/.$name.tmp"
    mv -T "$dest/.$name.tmp" "$dest/$name"
    echo "$name" >> "$manifest.tmp"
done
mv "$manifest.tmp" "$manifest"
echo "build-data: $dest holds data $key" >&2
