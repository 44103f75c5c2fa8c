"""The world map's cells: odd-r, 8000 x 4000, 0.045 degrees, column 0 of even rows on -180."""
import numpy as np

WIDTH = 8000
HEIGHT = 4000
STEP = 360.0 / WIDTH


def lon_lat():
    """Cell-centre longitude and latitude arrays (HEIGHT x WIDTH, float32: 0.00002 degrees is plenty)."""
    rows = np.arange(HEIGHT)
    lon = (-180.0 + STEP * (np.arange(WIDTH)[None, :] + 0.5 * (rows[:, None] & 1))).astype(np.float32)
    lat = np.broadcast_to((90.0 - STEP * (rows[:, None] + 0.5)).astype(np.float32), (HEIGHT, WIDTH))
    return lon, lat


def cell_of(lon, lat):
    """Row and column of the cell containing a geographic point (as the map reader does)."""
    row = np.clip(np.floor(HEIGHT * (90.0 - np.asarray(lat)) / 180.0).astype(np.int64), 0, HEIGHT - 1)
    lam = np.mod(np.asarray(lon) + 180.0, 360.0)
    col = np.floor(WIDTH * lam / 360.0 - 0.5 * (row & 1) + 0.5).astype(np.int64) % WIDTH
    return row, col


def sample(raster, lon, lat):
    """Nearest pixel of a global equirectangular raster whose first pixel starts at (-180, 90)."""
    h, w = raster.shape[:2]
    x = np.floor((lon + 180.0) / 360.0 * w).astype(np.int64) % w
    y = np.clip(np.floor((90.0 - lat) / 180.0 * h).astype(np.int64), 0, h - 1)
    return raster[y, x]
