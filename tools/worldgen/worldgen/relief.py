"""Elevation in metres from the Marble SRTM30 relief tiles."""
import os

import numpy as np

from .sources import SourceError, read_image

TILE = 675
ROWS, COLS = 8, 16
# Grey levels against ETOPO5 metres; the tiles carry no units.
GREY = np.array([0, 96, 104, 128, 160, 192, 208, 224, 255], dtype=np.float64)
METRES = np.array([-10, 0, 45, 213, 762, 2164, 3322, 5029, 8000], dtype=np.float64)


def grey_mosaic(folder):
    mosaic = np.empty((ROWS * TILE, COLS * TILE), dtype=np.uint8)
    for row in range(ROWS):
        for col in range(COLS):
            path = os.path.join(folder, f"{row:06d}", f"{row:06d}_{col:06d}.jpg")
            tile = read_image(path, "Marble SRTM30 relief tile", "L")
            if tile.shape != (TILE, TILE):
                raise SourceError(f"source file unexpected: relief tile {path} is {tile.shape}")
            mosaic[row * TILE:(row + 1) * TILE, col * TILE:(col + 1) * TILE] = tile
    return mosaic


def metres(grey):
    return np.interp(grey.astype(np.float64), GREY, METRES).astype(np.float32)
