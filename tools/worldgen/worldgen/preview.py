"""PNG previews of the built world: terrain colours, rivers in blue."""
import numpy as np
from PIL import Image

COLOURS = np.array([
    (196, 206, 140), (46, 110, 50), (160, 150, 90), (120, 100, 80), (200, 40, 40), (60, 100, 170),
    (222, 214, 120), (90, 150, 130), (232, 208, 150), (245, 248, 252), (176, 166, 100)],
    dtype=np.uint8)
RIVER = np.array((30, 60, 200), dtype=np.uint8)


def picture(terrain, river_cells=None, box=None, size=None):
    """box: (row0, row1, col0, col1) in cells; size: output width in pixels."""
    image = COLOURS[terrain]
    if river_cells is not None:
        image = image.copy()
        image[river_cells] = RIVER
    if box:
        row0, row1, col0, col1 = box
        image = image[row0:row1, col0:col1]
    picture = Image.fromarray(image)
    if size:
        height = round(picture.height * size / picture.width)
        picture = picture.resize((size, height), Image.BOX if river_cells is None else Image.NEAREST)
    return picture


def save(picture, path):
    picture.quantize(64).save(path, optimize=True)
