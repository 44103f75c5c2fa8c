"""docs/world-preview.png, docs/europe-preview.png and docs/seas-preview.png, drawn from the built files."""
import json
import os

import numpy as np
from PIL import Image

from . import preview, runs
from .grid import HEIGHT, WIDTH
from .terrain import LETTERS, WATER

EUROPE = (600, 1100, 3700, 4900)  # rows 63N-40.5N, columns 13.5W-40.5E


def write_previews(data, docs):
    with open(os.path.join(data, "world.json")) as text:
        document = json.load(text)
    cells = np.stack([runs.decode(row, LETTERS, WIDTH) for row in document["terrain_rows"]])
    rivers = np.stack([runs.decode(row, runs.RIVER_LETTERS, WIDTH) for row in document["river_rows"]])
    widths = np.stack([runs.decode(row, runs.WIDTH_LETTERS, WIDTH) for row in document["river_width_rows"]])
    big = np.zeros((HEIGHT, WIDTH), dtype=bool)
    for bit in range(3):
        big |= ((widths >> (2 * bit)) & 3) >= 3
    os.makedirs(docs, exist_ok=True)
    world = preview.picture(cells, size=2000)
    world = preview.overlay(world, big, WIDTH)
    preview.save(world, os.path.join(docs, "world-preview.png"))
    row0, row1, col0, col1 = EUROPE
    europe = preview.picture(cells[row0:row1, col0:col1], rivers[row0:row1, col0:col1] != 0)
    preview.save(europe, os.path.join(docs, "europe-preview.png"))
    preview.save(seas_picture(data, cells), os.path.join(docs, "seas-preview.png"))


def seas_picture(data, cells):
    """Each named water body of seas.json in its own shade; land grey, lakes black."""
    with open(os.path.join(data, "seas.json")) as text:
        areas = json.load(text)["areas"]
    labels = np.zeros((HEIGHT, WIDTH), dtype=np.int32)
    for number, area in enumerate(areas, start=1):
        for row, start, count in area["hex_spans"]:
            labels[row, start:start + count] = number
    shades = np.random.default_rng(7).integers(60, 230, (len(areas) + 1, 3)).astype(np.uint8)
    shades[0] = (90, 90, 90)
    image = shades[labels]
    image[(labels == 0) & (cells == WATER)] = (0, 0, 0)
    return Image.fromarray(image[::4, ::4])
