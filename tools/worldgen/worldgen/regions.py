"""Known wetlands: no source maps them, so they are hand-placed ellipses (lon, lat, radii in degrees)."""
import numpy as np
from scipy import ndimage

WETLANDS = (
    ("Pripjetsuempfe", 27.5, 52.0, 4.0, 1.0),
    ("Sudd", 30.8, 7.8, 1.6, 2.2),
    ("Pantanal", -57.0, -17.8, 1.6, 2.3),
    ("Okavango-Delta", 22.8, -19.3, 1.0, 0.8),
    ("Everglades", -80.8, 25.9, 0.6, 0.7),
    ("Mesopotamische Suempfe", 47.0, 31.0, 1.2, 0.7),
    ("Wasjugan-Suempfe", 78.0, 57.5, 5.0, 1.5),
    ("Sundarbans", 89.2, 21.9, 0.9, 0.4),
    ("Donaudelta", 29.3, 45.1, 0.6, 0.3),
    ("Hudson-Bay-Tiefland", -86.0, 53.5, 6.0, 2.0),
    ("Ibera-Sumpf", -57.2, -28.4, 0.8, 0.6),
    ("Niger-Binnendelta", -4.5, 14.8, 1.3, 1.0),
    ("Kongo-Sumpfwald", 17.5, 0.5, 1.8, 2.0),
)


def wetland_mask(lon, lat, elevation, land):
    """The lower half of the land in each region, inside a ragged outline: marshes fill the basins."""
    mask = np.zeros(np.shape(lat), dtype=bool)
    for number, (_, x, y, rx, ry) in enumerate(WETLANDS):
        dx = (lon - x + 180.0) % 360.0 - 180.0
        near = (np.abs(dx) <= 1.5 * rx) & (np.abs(lat - y) <= 1.5 * ry)
        rows, cols = np.nonzero(near.any(axis=1))[0], np.nonzero(near.any(axis=0))[0]
        window = np.s_[rows[0]:rows[-1] + 1, cols[0]:cols[-1] + 1]
        # A fixed smooth noise field per region makes the outline ragged, not elliptic.
        noise = ndimage.gaussian_filter(np.random.default_rng(number).standard_normal(near[window].shape), 12)
        ragged = 1.0 + 0.45 * noise / max(np.abs(noise).max(), 1e-9)
        inside = (((dx[window] / rx) ** 2 + ((lat[window] - y) / ry) ** 2) <= ragged ** 2) & land[window]
        if inside.any():
            low = elevation[window] <= np.percentile(elevation[window][inside], 55)
            mask[window] |= inside & low
    return mask
