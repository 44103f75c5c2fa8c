"""Terrain shares in regions an atlas reader knows, by area, held to reviewed bounds."""
import numpy as np

from .grid import lon_lat
from .terrain import DESERT, FARMLAND, FOREST, ICE, LETTERS, WATER

# Region, box (west, east, south, north), terrain, lowest and highest share of the land in %.
# The bounds are what the region holds in reality, widened for the 5 km cells.
REGIONS = (
    ("Land noerdlich 70 N", (-180, 180, 70, 90), FOREST, 0, 3),
    ("Nordabdachung Alaskas", (-166, -141, 68.5, 71.5), FOREST, 0, 1),
    ("Kanadisch-Arktischer Archipel", (-125, -76, 72, 83.5), ICE, 8, 35),
    ("Groenland (Inneres)", (-50, -30, 65, 80), ICE, 90, 100),
    ("Spitzbergen", (10, 34, 76, 81), ICE, 35, 75),
    ("Antarktika", (-180, 180, -90, -60), ICE, 99, 100),
    ("Nildelta", (29.9, 32.3, 30.0, 31.5), FARMLAND, 30, 90),
    ("Mesopotamien", (43.5, 47.5, 30.5, 34.0), FARMLAND, 10, 60),
    ("Atacama", (-70.3, -69.0, -26, -20), DESERT, 50, 100),
    ("Niederlande", (3.4, 7.1, 51.3, 53.5), FOREST, 3, 22),
    ("Irland", (-10.5, -6.0, 51.4, 55.4), FOREST, 3, 20),
    ("Sahara", (-10, 30, 18, 30), DESERT, 95, 100),
    ("Amazonien", (-70, -55, -10, 0), FOREST, 90, 100),
    ("Pannonisches Tiefland", (19, 21.5, 45.5, 47.5), FARMLAND, 70, 100),
)


class TerrainCheckError(ValueError):
    pass


def shares(cells):
    """Report lines with each region's measured share; a share outside its bounds fails."""
    lon, lat = lon_lat()
    land = cells != WATER
    area = np.cos(np.radians(lat))
    lines = []
    for name, (west, east, south, north), kind, low, high in REGIONS:
        inside = land & (lon >= west) & (lon <= east) & (lat >= south) & (lat <= north)
        share = 100 * float(area[inside & (cells == kind)].sum() / area[inside].sum())
        lines.append(f"terrain {name}: {LETTERS[kind]} {share:.1f} % (reviewed {low} to {high} %)")
        if not low <= share <= high:
            raise TerrainCheckError(f"check failed: terrain {name}: {LETTERS[kind]} {share:.1f} %, "
                                    f"reviewed {low} to {high} %")
    return lines
