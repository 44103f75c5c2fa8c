"""flags.bmp and flags.json: every flag rendered at 32 x 24 into a 512-pixel-wide opaque atlas."""
import io
import json
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

from PIL import Image

from .sources import SourceError

WIDTH, HEIGHT, PER_ROW = 32, 24, 16


def render(svg):
    done = subprocess.run(["rsvg-convert", "-w", str(WIDTH), "-h", str(HEIGHT), "-f", "png", svg],
                          capture_output=True)
    if done.returncode != 0:
        raise SourceError(f"flag unreadable: {svg}: {done.stderr.decode(errors='replace').strip()[-300:]}")
    picture = Image.open(io.BytesIO(done.stdout)).convert("RGBA")
    # The atlas is opaque: transparent parts of a flag show white.
    return Image.alpha_composite(Image.new("RGBA", picture.size, (255, 255, 255, 255)), picture).convert("RGB")


def write(folder, flags_dir, codes):
    """codes: country id -> flag file stem, in atlas order; ids without an SVG are left out."""
    ids = [cid for cid, code in codes.items() if os.path.isfile(os.path.join(flags_dir, f"{code}.svg"))]
    with ThreadPoolExecutor(8) as pool:
        pictures = list(pool.map(lambda cid: render(os.path.join(flags_dir, f"{codes[cid]}.svg")), ids))
    rows = (len(ids) + PER_ROW - 1) // PER_ROW
    atlas = Image.new("RGB", (WIDTH * PER_ROW, HEIGHT * rows), (0, 0, 0))
    for i, picture in enumerate(pictures):
        atlas.paste(picture, (WIDTH * (i % PER_ROW), HEIGHT * (i // PER_ROW)))
    atlas.save(os.path.join(folder, "flags.bmp"))
    with open(os.path.join(folder, "flags.json"), "w") as out:
        json.dump(ids, out)
    return len(ids)
