"""Terrain of every cell: water from GSHHG, cities from urban areas, land kinds from relief, imagery and climate."""
import numpy as np
from scipy import ndimage

from . import regions
from .grid import sample

PLAIN, FOREST, HILLS, MOUNTAIN, CITY, WATER, FARMLAND, WETLAND, DESERT, ICE, SCRUB = range(11)
LETTERS = "pfhmcwasdib"


class Features:
    """Per-cell inputs of the land rules."""

    def __init__(self, lon, lat, elevation, colour, precip_july, precip_dec,
                 temp_july, temp_dec):
        self.lon, self.lat = lon, lat
        self.elevation = sample(ndimage.uniform_filter(elevation, 3, mode="nearest"), lon, lat)
        # Local relief at two scales: about 20 km (hills) and 50 km (mountain ranges).
        self.relief = sample(_relief(elevation, 7), lon, lat)
        self.relief_wide = sample(_relief(elevation, 17), lon, lat)
        # One channel at a time keeps the peak memory low.
        self.r, self.g, self.b = (
            sample(ndimage.uniform_filter(colour[..., k].astype(np.float32), 3, mode="nearest"), lon, lat)
            for k in range(3))
        self.raw = sample(colour, lon, lat)
        self.precip = (sample(_smooth(precip_july), lon, lat) + sample(_smooth(precip_dec), lon, lat)) / 2
        self.temp_july = sample(_smooth(temp_july), lon, lat)
        self.temp_dec = sample(_smooth(temp_dec), lon, lat)


def _smooth(climate):
    """The climate maps come in blocks of about 50 km; blur them so no block edges show."""
    return ndimage.gaussian_filter(climate.astype(np.float32), 3, mode=("nearest", "wrap"))


def _relief(elevation, size):
    high = ndimage.maximum_filter(elevation, size=size, mode=("nearest", "wrap"))
    low = ndimage.minimum_filter(elevation, size=size, mode=("nearest", "wrap"))
    return high - low


def classify(f, water, urban):
    """Terrain codes (uint8) from the features, the water mask and the urban mask."""
    r, g, b = f.r, f.g, f.b
    bright = (r + g + b) / 3
    north = f.lat >= 0
    summer = np.where(north, f.temp_july, f.temp_dec)
    winter = np.where(north, f.temp_dec, f.temp_july)
    greenish = g > r
    t = np.full(water.shape, PLAIN, dtype=np.uint8)

    # August imagery: fields are a little brighter than forest; cold winters mean taiga, not fields.
    farm = ((f.relief < 300) & (f.elevation < 1000) & (f.precip > 38) & (f.precip < 115)
            & (summer > 190) & ((winter > 135) | ~north) & (bright < 100) & (g >= r - 5))
    t[farm] = FARMLAND
    forest = greenish & ((bright < 36) | ((f.precip > 100) & (bright < 45))
                         | ((winter < 135) & (bright < 42) & (f.lat > 45)))
    t[forest] = FOREST
    scrub = (r > g + 10) & (bright > 70) & (f.precip < 70)
    t[scrub] = SCRUB
    # Sand deserts are bright; the red deserts of Australia are darker but far redder than green.
    desert = (((bright > 115) & (r > g + 8) & (f.precip < 30)) | ((bright > 95) & (f.precip < 12))
              | ((r > 1.45 * g) & (bright > 55) & (f.precip < 25)))
    t[desert] = DESERT
    t[regions.wetland_mask(f.lon, f.lat, f.elevation, ~water) & (f.relief < 150)] = WETLAND

    hills = (f.relief > 350) | ((f.relief_wide > 700) & (f.relief > 200))
    t[hills] = HILLS
    mountain = (((f.relief_wide > 1500) & (f.relief > 600)) | (f.elevation > 3200)
                | ((f.elevation > 1800) & (f.relief > 700)))
    t[mountain] = MOUNTAIN

    raw_bright = f.raw.mean(axis=-1, dtype=np.float32)
    raw_spread = f.raw.max(axis=-1).astype(np.int16) - f.raw.min(axis=-1)
    snow = ((raw_bright > 170) & (raw_spread < 45)) | \
           ((f.elevation > 2500) & (raw_bright > 130) & (raw_spread < 40))
    t[snow | (f.lat < -60)] = ICE
    t[urban] = CITY
    t[water] = WATER
    return t
