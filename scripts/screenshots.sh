#!/usr/bin/env bash
# Renders the README's views of the built-in world into docs/ as PNG (after a build).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software

"$build/kelmar.bin" --screenshot "$out/world.bmp" >/dev/null
"$build/kelmar.bin" --country AUT --screenshot "$out/austria.bmp" >/dev/null
"$build/tools/views/kelmar-views" "$build/data" "$out" \
    cities-world cities-europe-0.25:15:50:0.25 cities-europe-0.45:5:50:0.45 cities-asia-0.45:77.2:28.6:0.45 \
    cities-east-asia-0.45:118:32:0.45 cities-east-asia-1:118:32:1 \
    europe:12:50:1 cities-europe-0.5:12:50:0.5 cities-europe-2:12:50:2 cities-vienna-14:16.37:48.2:14 \
    detail:16.2:48.25:30

for picture in "$out"/*.bmp; do
    /usr/bin/python3 - "$picture" "$root/docs/$(basename "${picture%.bmp}").png" <<'PY'
import sys
from PIL import Image
Image.open(sys.argv[1]).convert("RGB").quantize(256).save(sys.argv[2], optimize=True)
PY
done
