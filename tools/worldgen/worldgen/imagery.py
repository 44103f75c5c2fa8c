"""Blue Marble colours and Marble's climate maps, sampled at the cells."""
import os

import numpy as np

from .sources import SourceError, read_image

TILE = 2048


def blue_marble(folder):
    mosaic = np.empty((2 * TILE, 4 * TILE, 3), dtype=np.uint8)
    for row, hemisphere in enumerate("NS"):
        for col in range(4):
            path = os.path.join(folder, f"world_{hemisphere}{col + 1}.png")
            tile = read_image(path, "Blue Marble tile", "RGB")
            if tile.shape[:2] != (TILE, TILE):
                raise SourceError(f"source file unexpected: {path} is {tile.shape}")
            mosaic[row * TILE:(row + 1) * TILE, col * TILE:(col + 1) * TILE] = tile
    return mosaic


def climate(folder, name):
    """Grey level 0-255 of a climate map (precipitation or temperature)."""
    return read_image(os.path.join(folder, name, name + ".jpg"), f"Marble climate map {name}", "L")
