"""Land and water from GSHHG full resolution, sampled at every cell centre."""
import os
from concurrent.futures import ThreadPoolExecutor

import numpy as np

from .grid import HEIGHT, WIDTH
from .gmtrun import gmt

OCEAN, LAND, LAKE, ISLAND, POND = 0, 1, 2, 3, 4
BANDS = 10


def _band(work, band, factor):
    """One latitude band of the mask; GMT is single-threaded, so bands run side by side."""
    step = 0.045 / factor
    rows = HEIGHT * factor // BANDS
    north = 90.0 - step / 2 - band * rows * step
    south = north - (rows - 1) * step
    # Gridline nodes at half-cell longitudes hold the centres of even and odd rows alike.
    xstep = step / 2 if factor == 1 else step
    east = 180.0 - (xstep if factor == 1 else step / 2)
    west = -180.0 if factor == 1 else -180.0 + step / 2
    out = os.path.abspath(os.path.join(work, f"mask{factor}-{band}.bin"))
    region = f"-R{west:.6f}/{east:.6f}/{south:.6f}/{north:.6f}"
    gmt("grdlandmask", region, f"-I{xstep:.8f}/{step:.8f}", "-Df", "-N0/1/2/3/4", f"-G{out}=bb")
    # A native byte grid is a fixed header followed by the rows, northern row first.
    raw = np.fromfile(out, dtype=np.uint8)
    cols = round((east - west) / xstep) + 1
    data = raw[raw.size - rows * cols:].reshape(rows, cols)
    os.remove(out)
    return data


def gshhg_levels(work, factor=1):
    """Factor 1: HEIGHT x WIDTH level codes at cell centres. Factor k: a k x k finer grid."""
    with ThreadPoolExecutor(BANDS) as pool:
        bands = list(pool.map(lambda b: _band(work, b, factor), range(BANDS)))
    fine = np.concatenate(bands, axis=0)
    if factor != 1:
        return fine
    rows = np.arange(HEIGHT)[:, None]
    cols = 2 * np.arange(WIDTH)[None, :] + (rows & 1)
    return fine[rows, cols]


def is_water(levels):
    return (levels == OCEAN) | (levels == LAKE) | (levels == POND)


def water_fraction(work):
    """Share of water among the four GSHHG samples at the quarter points of each cell."""
    fine = is_water(gshhg_levels(work, 2)).astype(np.uint8)
    # Fine columns sit at the cell's quarter points: even rows are centred between columns 2c-1 and 2c.
    pairs = fine[0::2] + fine[1::2]
    shifted = np.roll(pairs, 1, axis=1)
    even = shifted[:, 0::2] + shifted[:, 1::2]
    odd = pairs[:, 0::2] + pairs[:, 1::2]
    rows = np.arange(HEIGHT)[:, None]
    return np.where(rows & 1, odd, even) / 4.0
