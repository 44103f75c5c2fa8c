"""Blue Marble colours and Marble's climate maps, sampled at the cells."""
import os

import numpy as np
from PIL import Image

from .sources import need

TILE = 2048


def blue_marble(folder):
    mosaic = np.empty((2 * TILE, 4 * TILE, 3), dtype=np.uint8)
    for row, hemisphere in enumerate("NS"):
        for col in range(4):
            path = need(os.path.join(folder, f"world_{hemisphere}{col + 1}.png"), "Blue Marble tile")
            tile = np.asarray(Image.open(path).convert("RGB"))
            if tile.shape[:2] != (TILE, TILE):
                raise ValueError(f"source file unexpected: {path} is {tile.shape}")
            mosaic[row * TILE:(row + 1) * TILE, col * TILE:(col + 1) * TILE] = tile
    return mosaic


def climate(folder, name):
    """Grey level 0-255 of a climate map (precipitation or temperature)."""
    path = need(os.path.join(folder, name, name + ".jpg"), f"Marble climate map {name}")
    return np.asarray(Image.open(path).convert("L"))
