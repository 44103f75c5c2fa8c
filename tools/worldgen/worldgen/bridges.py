"""Well-known bridges: a reviewed table of real crossings, each placed on the nearest side of its river."""
import math

from .grid import STEP, WIDTH, cell_of
from .terrain import WATER

# (name, river as the map names it, longitude, latitude)
NAMED = (
    ("Reichsbruecke", "Donau", 16.4105, 48.2262),
    ("Floridsdorfer Bruecke", "Donau", 16.3869, 48.2468),
    ("Praterbruecke", "Donau", 16.4278, 48.2036),
    ("Nibelungenbruecke", "Donau", 14.2856, 48.3090),
    ("Steinerne Bruecke", "Donau", 12.0970, 49.0228),
    ("Most SNP", "Donau", 17.1048, 48.1393),
    ("Arpadbruecke", "Donau", 19.0617, 47.5340),
    ("Margaretenbruecke", "Donau", 19.0461, 47.5142),
    ("Kettenbruecke", "Donau", 19.0437, 47.4989),
    ("Elisabethbruecke", "Donau", 19.0485, 47.4906),
    ("Freiheitsbruecke", "Donau", 19.0533, 47.4858),
    ("Petoefibruecke", "Donau", 19.0653, 47.4767),
    ("Freiheitsbruecke Novi Sad", "Donau", 19.8677, 45.2427),
    ("Mittlere Bruecke", "Rhein", 7.5911, 47.5602),
    ("Wettsteinbruecke", "Rhein", 7.5949, 47.5567),
    ("Johanniterbruecke", "Rhein", 7.5843, 47.5635),
    ("Dreirosenbruecke", "Rhein", 7.5860, 47.5680),
    ("Theodor-Heuss-Bruecke", "Rhein", 8.2806, 50.0053),
    ("Severinsbruecke", "Rhein", 6.9730, 50.9287),
    ("Deutzer Bruecke", "Rhein", 6.9688, 50.9365),
    ("Hohenzollernbruecke", "Rhein", 6.9658, 50.9413),
    ("Zoobruecke", "Rhein", 6.9733, 50.9490),
    ("Muelheimer Bruecke", "Rhein", 6.9916, 50.9632),
    ("Rheinkniebruecke", "Rhein", 6.7606, 51.2180),
    ("Karlsbruecke", "Moldau", 14.4114, 50.0865),
    ("Manesbruecke", "Moldau", 14.4136, 50.0893),
    ("Legionenbruecke", "Moldau", 14.4121, 50.0810),
    ("Augustusbruecke", "Elbe", 13.7400, 51.0546),
    ("Blaues Wunder", "Elbe", 13.8095, 51.0524),
    ("Poniatowski-Bruecke", "Weichsel", 21.0408, 52.2326),
    ("Paton-Bruecke", "Dnjepr", 30.5714, 50.4242),
    ("Tower Bridge", "Themse", -0.0754, 51.5055),
    ("London Bridge", "Themse", -0.0877, 51.5079),
    ("Westminster Bridge", "Themse", -0.1218, 51.5008),
    ("Pont Neuf", "Seine", 2.3413, 48.8573),
    ("Pont Alexandre III", "Seine", 2.3137, 48.8639),
    ("Engelsbruecke", "Tiber", 12.4663, 41.9016),
    ("Eads Bridge", "Mississippi", -90.1794, 38.6292),
    ("Qasr-al-Nil-Bruecke", "Nil", 31.2297, 30.0436),
)
# How far from its coordinates a bridge may land, in cells.
REACH = 4


def place(edges, terrain):
    """Side key -> list of bridge names; raises for a table entry that finds no side of its river."""
    placed = {}
    for name, river, lon, lat in NAMED:
        key = nearest_side(edges, terrain, river, lon, lat)
        if key is None:
            raise ValueError(f"bridge table: {name} finds no land side of the {river} within {REACH} cells")
        placed.setdefault(key, []).append(name)
    return placed


def nearest_side(edges, terrain, river, lon, lat):
    row, col = (int(v) for v in cell_of(lon, lat))
    best, best_distance = None, math.inf
    for r in range(row - REACH, row + REACH + 1):
        for dc in range(-REACH, REACH + 1):
            a = (r, (col + dc) % WIDTH)
            for key in _sides_of(edges, a):
                edge = edges[key]
                if edge.name != river or terrain[key[0]] == WATER or terrain[key[1]] == WATER:
                    continue
                distance = _distance(key, lon, lat)
                if distance < best_distance:
                    best, best_distance = key, distance
    return best


def _sides_of(edges, cell):
    row, col = cell
    odd = row & 1
    for other in ((row, (col + 1) % WIDTH), (row + 1, (col + odd) % WIDTH),
                  (row + 1, (col + odd - 1) % WIDTH)):
        key = (cell, other) if cell < other else (other, cell)
        if key in edges:
            yield key


def _distance(key, lon, lat):
    """Degrees from the point to the middle of the side (longitude scaled by latitude)."""
    (ra, ca), (rb, cb) = key
    mid_lon = -180.0 + STEP * ((ca + 0.5 * (ra & 1) + cb + 0.5 * (rb & 1)) / 2)
    if abs(ca - cb) > 2:
        mid_lon += 180.0
    mid_lat = 90.0 - STEP * ((ra + rb) / 2 + 0.5)
    dlon = ((mid_lon - lon + 180.0) % 360.0 - 180.0) * math.cos(math.radians(lat))
    return math.hypot(dlon, mid_lat - lat)
