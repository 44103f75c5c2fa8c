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


def hex_corners(cx, cy, radius):
    """Corner 0 at the top, then clockwise, as the program numbers them."""
    return [(cx + radius * math.cos(math.radians(60 * k - 90)),
             cy + radius * math.sin(math.radians(60 * k - 90))) for k in range(6)]


def texture_frame(atlas, terrain, v, cx, cy, radius, box):
    """The texture of a hexagon centred on (cx, cy), over the pixel box (x0, y0, w, h)."""
    cell = atlas_cell(terrain, v)
    extent = 2 * radius / 0.78
    scale, mirror, du, dv = 1.0, 1.0, 0.0, 0.0
    if terrain in (2, 6):
        scale = 0.94
        du = ((v >> 8) % 3 - 1) * 0.015
        dv = ((v >> 12) % 3 - 1) * 0.015
        if terrain == 6 and v & 16:
            mirror = -1.0
    x0, y0, w, h = box
    # Output pixel (x, y) -> atlas texel, through the cell position.
    a = mirror * scale * CELL / extent
    e = scale * CELL / extent
    c = (cell % 4 + 0.5 + du) * CELL + a * (x0 - cx)
    f = (cell // 4 + 0.5 + dv) * CELL + e * (y0 - cy)
    return atlas.transform((w, h), Image.AFFINE, (a, 0, c, 0, e, f), Image.BILINEAR)


def hex_box(cx, cy, radius):
    return int(cx - radius), int(cy - radius), int(2 * radius) + 2, int(2 * radius) + 2


def textured_hex(canvas, atlas, terrain, cx, cy, radius, v):
    box = hex_box(cx, cy, radius)
    mask = Image.new('L', box[2:], 0)
    ImageDraw.Draw(mask).polygon(
        [(x - box[0], y - box[1]) for x, y in hex_corners(cx, cy, radius)], fill=255)
    canvas.paste(texture_frame(atlas, terrain, v, cx, cy, radius, box), box[:2], mask)


def seam_mask(box, centre, a, b):
    """Alpha of the soft strip along edge a-b: 128 at the edge, 32 at 12 % of
    the way to the centre, 0 at 24 %."""
    x0, y0, w, h = box
    mask = Image.new('L', (w, h), 0)
    pixels = mask.load()
    (cx, cy), (ax, ay), (bx, by) = centre, a, b
    det = (ax - cx) * (by - cy) - (bx - cx) * (ay - cy)
    for y in range(h):
        for x in range(w):
            px, py = x0 + x + 0.5, y0 + y + 0.5
            # Barycentric weights of a and b in the triangle centre-a-b.
            wa = ((px - cx) * (by - cy) - (bx - cx) * (py - cy)) / det
            wb = ((ax - cx) * (py - cy) - (px - cx) * (ay - cy)) / det
            t = 1.0 - wa - wb  # share of the way from the edge to the centre
            if wa < 0 or wb < 0 or t > 0.24:
                continue
            pixels[x, y] = int(128 - 96 * t / 0.12 if t < 0.12 else 32 * (0.24 - t) / 0.12)
    return mask


# Axial offsets of the neighbour across edge i (from corner i to corner i + 1).
EDGE_NEIGHBOURS = [(1, -1), (1, 0), (0, 1), (-1, 1), (-1, 0), (0, -1)]


def soft_seams(canvas, atlas, fields, centre, q, r, radius):
    """Strips of each same-terrain neighbour's texture along the shared edges."""
    cx, cy = centre(q, r)
    corners = hex_corners(cx, cy, radius)
    box = hex_box(cx, cy, radius)
    for i, (dq, dr) in enumerate(EDGE_NEIGHBOURS):
        n = (q + dq, r + dr)
        if fields.get(n) != fields[(q, r)]:
            continue
        donor = texture_frame(atlas, fields[n], variation(*n), *centre(*n), radius, box)
        canvas.paste(donor, box[:2], seam_mask(box, (cx, cy), corners[i], corners[(i + 1) % 6]))


def hex_patch(atlas, cities, patch, radius, seams=False):
    """Hexes in odd-r offset rows; with seams, fields of one terrain blend
    softly into each other as on operational maps."""
    rows, cols = len(patch), len(patch[0])
    width = int(SQRT3 * radius * (cols + 0.5)) + 2
    height = int(1.5 * radius * (rows - 1) + 2 * radius) + 2
    canvas = Image.new('RGB', (width, height), (19, 31, 34))
    fields = {}
    for r in range(rows):
        for c in range(cols):
            terrain = TERRAIN[patch[r][c]]
            q = c - (r - (r & 1)) // 2
            fields[(q, r)] = 0 if terrain == 4 else terrain
    centre = lambda q, r: (SQRT3 * radius * (q + r / 2 + 0.5) + 1, radius + 1.5 * radius * r + 1)
    for (q, r), terrain in fields.items():
        textured_hex(canvas, atlas, terrain, *centre(q, r), radius, variation(q, r))
    if seams:
        for q, r in fields:
            soft_seams(canvas, atlas, fields, centre, q, r, radius)
    for r in range(rows):
        for c in range(cols):
            if TERRAIN[patch[r][c]] != 4:
                continue
            q = c - (r - (r & 1)) // 2
            cx, cy = centre(q, r)
            style = (c + r) % 4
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
    save(stack([hex_patch(atlas, sizes, PATCH, 15), hex_patch(atlas, sizes, CLOSE_PATCH, 40, seams=True)]),
         f'{docs}/terrain-hexes.png')


if __name__ == '__main__':
    main()
