#!/usr/bin/python3
"""Preview PNGs of the painted images for people: preview.py DATA-DIR DOCS-DIR.

Needs python3-pil. Hexes are textured the way the program does it: the hex
covers the middle 78 % of its atlas cell, sampled bilinearly without mipmaps.
"""
import math
import sys

from PIL import Image, ImageDraw

SQRT3 = 1.7320508075688772
CELL = 256
TERRAIN = {'P': 0, 'F': 1, 'H': 2, 'M': 3, 'C': 4, 'W': 5, 'A': 6, 'w': 7, 'D': 8, 'I': 9, 'S': 10}
PATCH = [
    "WWWWWwPPFFFFHHMMMMII",
    "WWWWwPPFFFFFFHHMMMII",
    "WWWwwPAAFFFHHHMMMMMI",
    "WWWwPPAAPPFFHHHHMMMI",
    "WWwwPAAAPPPFFSHHHMMM",
    "WWwPPAAPPCPPSSSHHMMM",
    "WWWwPPPPPPPSSSSDDHHM",
    "WWWWwPPAAPPSSSDDDDHH",
    "WWWWWwPPAAASSDDDDDDD",
    "WWWWWWwPPCSSSDDDDDDD",
    "WWWWWWWwPSSDDDDDDDDD",
]
# Every terrain side by side, for the close view.
CLOSE_PATCH = [
    "WwwPAAFFHMM",
    "WWwPCAFFHMI",
    "WWwPSSDDHMI",
    "WWWwSDDDHMI",
]


def variation(q, r):
    m = 0xFFFFFFFF
    v = ((q * 0x9E3779B9) & m) ^ ((r * 0x85EBCA6B) & m)
    v ^= v >> 16
    v = (v * 0x7FEB352D) & m
    return v ^ (v >> 15)


def atlas_cell(terrain, v):
    return 11 if terrain == 1 and v % 3 == 1 else terrain


def textured_hex(canvas, atlas, terrain, cx, cy, radius, v):
    """Pastes one textured pointy-top hexagon centred on (cx, cy)."""
    cell = atlas_cell(terrain, v)
    extent = 2 * radius / 0.78
    scale, mirror, du, dv = 1.0, 1.0, 0.0, 0.0
    if terrain in (2, 6):
        scale = 0.94
        du = ((v >> 8) % 3 - 1) * 0.015
        dv = ((v >> 12) % 3 - 1) * 0.015
        if terrain == 6 and v & 16:
            mirror = -1.0
    x0, y0 = int(cx - radius), int(cy - radius)
    size = (int(2 * radius) + 2, int(2 * radius) + 2)
    # Output pixel (x, y) -> atlas texel, through the cell position.
    a = mirror * scale * CELL / extent
    e = scale * CELL / extent
    c = (cell % 4 + 0.5 + du) * CELL + a * (x0 - cx)
    f = (cell // 4 + 0.5 + dv) * CELL + e * (y0 - cy)
    tile = atlas.transform(size, Image.AFFINE, (a, 0, c, 0, e, f), Image.BILINEAR)
    mask = Image.new('L', size, 0)
    corners = [(cx - x0 + radius * math.cos(math.radians(60 * k - 90)),
                cy - y0 + radius * math.sin(math.radians(60 * k - 90))) for k in range(6)]
    ImageDraw.Draw(mask).polygon(corners, fill=255)
    canvas.paste(tile, (x0, y0), mask)


def hex_patch(atlas, cities, patch, radius):
    rows, cols = len(patch), len(patch[0])
    width = int(SQRT3 * radius * (cols + 0.5)) + 2
    height = int(1.5 * radius * (rows - 1) + 2 * radius) + 2
    canvas = Image.new('RGB', (width, height), (19, 31, 34))
    towns = []
    for r in range(rows):
        for c in range(cols):
            terrain = TERRAIN[patch[r][c]]
            q = c - (r - (r & 1)) // 2
            cx = SQRT3 * radius * (c + 0.5 + 0.5 * (r & 1)) + 1
            cy = radius + 1.5 * radius * r + 1
            textured_hex(canvas, atlas, 0 if terrain == 4 else terrain, cx, cy, radius,
                         variation(q, r))
            if terrain == 4:
                towns.append((cx, cy, (c + r) % 4))
    for cx, cy, style in towns:
        size = int(1.6 * radius)
        picture = cities.crop((style * CELL, 0, style * CELL + CELL, CELL)).resize(
            (size, size), Image.BILINEAR, reducing_gap=None)
        canvas.paste(picture, (int(cx - size / 2), int(cy - size / 2)), picture)
    return canvas


def stack(images, gap=8, background=(19, 31, 34)):
    width = max(i.width for i in images)
    out = Image.new('RGB', (width, sum(i.height for i in images) + gap * (len(images) - 1)),
                    background)
    y = 0
    for i in images:
        out.paste(i, (0, y))
        y += i.height + gap
    return out


def city_sheet(marker, sizes, atlas):
    """Marker and the four size styles on meadow, at 100, 48 and 20 pixels."""
    meadow = atlas.crop((0, 0, CELL, CELL))
    pictures = [marker] + [sizes.crop((s * CELL, 0, s * CELL + CELL, CELL)) for s in range(4)]
    rows = []
    for size in (100, 48, 20):
        row = Image.new('RGB', (5 * (size + 12), size + 12))
        for k, picture in enumerate(pictures):
            ground = meadow.resize((size + 12, size + 12), Image.BILINEAR)
            row.paste(ground, (k * (size + 12), 0))
            small = picture.resize((size, size), Image.BILINEAR, reducing_gap=None)
            row.paste(small, (k * (size + 12) + 6, 6), small)
        rows.append(row)
    rows.insert(0, Image.new('RGB', (5 * 128, 128)))
    for k, picture in enumerate(pictures):
        rows[0].paste(meadow.crop((0, 0, 128, 128)), (k * 128, 0))
        half = picture.resize((128, 128), Image.LANCZOS)
        rows[0].paste(half, (k * 128, 0), half)
    return stack(rows)


def save(image, path):
    """256 dithered colours keep the previews to a few hundred kilobytes."""
    image.quantize(256).save(path, optimize=True)


def main():
    data, docs = sys.argv[1], sys.argv[2]
    atlas = Image.open(f'{data}/terrain-icons-v4.bmp').convert('RGBA')
    marker = Image.open(f'{data}/city-marker.bmp').convert('RGBA')
    sizes = Image.open(f'{data}/city-size-markers.bmp').convert('RGBA')
    save(atlas.convert('RGB'), f'{docs}/terrain-atlas.png')
    save(city_sheet(marker, sizes, atlas), f'{docs}/city-markers.png')
    save(stack([hex_patch(atlas, sizes, PATCH, 15), hex_patch(atlas, sizes, CLOSE_PATCH, 40)]),
         f'{docs}/terrain-hexes.png')


if __name__ == '__main__':
    main()
