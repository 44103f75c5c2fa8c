"""Distances and areas on the sphere, in km."""
import math

import numpy as np

from .grid import HEIGHT, STEP

EARTH_RADIUS = 6371.0


def km(lon0, lat0, lon1, lat1):
    p0, p1 = math.radians(lat0), math.radians(lat1)
    c = math.sin(p0) * math.sin(p1) + math.cos(p0) * math.cos(p1) * math.cos(math.radians(lon1 - lon0))
    return EARTH_RADIUS * math.acos(max(-1.0, min(1.0, c)))


def km_array(lon, lat, lon1, lat1):
    """km from arrays of points to one point."""
    p0, p1 = np.radians(lat), math.radians(lat1)
    c = np.sin(p0) * math.sin(p1) + np.cos(p0) * math.cos(p1) * np.cos(np.radians(lon1 - lon))
    return EARTH_RADIUS * np.arccos(np.clip(c, -1.0, 1.0))


def row_areas():
    """Area of one cell in each row, km^2."""
    north = np.radians(90.0 - STEP * np.arange(HEIGHT))
    return EARTH_RADIUS ** 2 * np.radians(STEP) * (np.sin(north) - np.sin(north - np.radians(STEP)))
