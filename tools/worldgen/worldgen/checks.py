"""Reads the written files back as the program's loaders do and measures them."""
import json
import os

import numpy as np

from . import landmask, runs
from .grid import HEIGHT, WIDTH
from .terrain import LETTERS, WATER


class CheckError(ValueError):
    pass


def expect(condition, message):
    if not condition:
        raise CheckError(f"check failed: {message}")


def world_terrain(document):
    expect(document["schema_version"] == 3 and document["kind"] == "world", "world.json header")
    expect(document["width"] == WIDTH and document["height"] == HEIGHT, "world.json size")
    rows = document["terrain_rows"]
    expect(len(rows) == HEIGHT, "terrain row count")
    return np.stack([runs.decode(row, LETTERS, WIDTH) for row in rows])


def run(out, levels):
    path = os.path.join(out, "world.json")
    with open(path) as text:
        document = json.load(text)
    cells = world_terrain(document)
    agree = float(((cells == WATER) == landmask.is_water(levels)).mean())
    expect(agree >= 0.99, f"land and water agree with GSHHG on only {100 * agree:.2f} % of cells")
    lines = [f"world.json: {os.path.getsize(path)} bytes",
             f"land/water agreement with GSHHG full resolution at cell centres: {100 * agree:.3f} %"]
    return "\n".join(lines) + "\n"
