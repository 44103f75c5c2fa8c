"""Terrain colours of an atlas, rivers in blue."""
import numpy as np
from PIL import Image

COLOURS = np.array([
    (196, 206, 140), (46, 110, 50), (160, 150, 90), (120, 100, 80), (200, 40, 40), (60, 100, 170),
    (222, 214, 120), (90, 150, 130), (232, 208, 150), (245, 248, 252), (176, 166, 100)],
    dtype=np.uint8)
RIVER = np.array((20, 50, 210), dtype=np.uint8)


def picture(terrain, river_cells=None, size=None):
    """One pixel per cell, box-filtered down to `size` pixels wide when given."""
    image = COLOURS[terrain]
    if river_cells is not None:
        image = image.copy()
        image[river_cells] = RIVER
    result = Image.fromarray(image)
    if size:
        result = result.resize((size, round(result.height * size / result.width)), Image.BOX)
    return result


def overlay(image, cells, width):
    """Marks every pixel that holds one of the cells (the image covers `width` columns)."""
    scale = width / image.width
    rows, cols = np.nonzero(cells)
    pixels = np.asarray(image).copy()
    pixels[np.minimum((rows / scale).astype(int), image.height - 1), (cols / scale).astype(int)] = RIVER
    return Image.fromarray(pixels)


def save(image, path):
    image.quantize(64).save(path, optimize=True)
