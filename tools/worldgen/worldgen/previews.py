"""docs/world-preview.png and docs/europe-preview.png, drawn from the built world.json."""
import json
import os

import numpy as np

from . import preview, runs
from .grid import HEIGHT, WIDTH
from .terrain import LETTERS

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
