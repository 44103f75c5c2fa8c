"""seas.json: every ocean cell in one named water body, filled from seed points within cut lines."""
import numpy as np
from scipy import ndimage
from scipy.spatial import cKDTree

from . import seatable, waters
from .grid import HEIGHT, STEP, WIDTH, cell_of, lon_lat
from .landmask import OCEAN

# How far a seed may be moved onto open water, in cells.
SEED_REACH = 3
POLYGON_FACTOR = 4
POLYGON_TOLERANCE = 0.1


# Cut lines reach this far beyond their end points, and on over open water until they meet the shore
# (at most SHORE_REACH degrees), so no gap stays open at either end.
OVERSHOOT = 0.1
SHORE_REACH = 1.0


def extended(line, ocean):
    points = [np.array(p, dtype=float) for p in line]
    for end, inner in ((0, 1), (-1, -2)):
        direction = points[end] - points[inner]
        direction /= np.hypot(*direction)
        reach = OVERSHOOT
        while reach < SHORE_REACH and ocean[cell_of(*(points[end] + reach * direction))]:
            reach += STEP / 4
        points[end] = points[end] + reach * direction
    points = [(float(np.clip(x, -180, 180)), float(np.clip(y, -90, 90))) for x, y in points]
    return points


def cut_cells(ocean):
    barrier = np.zeros((HEIGHT, WIDTH), dtype=bool)
    for line in seatable.CUTS:
        line = extended(line, ocean)
        for (lon0, lat0), (lon1, lat1) in zip(line, line[1:]):
            n = max(2, int(4 * max(abs(lon1 - lon0), abs(lat1 - lat0)) / STEP))
            t = np.linspace(0.0, 1.0, n)
            barrier[cell_of(lon0 + (lon1 - lon0) * t, lat0 + (lat1 - lat0) * t)] = True
    return barrier


def seed_cell(open_water, lon, lat, name):
    row, col = (int(v) for v in cell_of(lon, lat))
    for reach in range(SEED_REACH + 1):
        rows = slice(max(0, row - reach), min(HEIGHT, row + reach + 1))
        cols = np.arange(col - reach, col + reach + 1) % WIDTH
        found = np.argwhere(open_water[rows][:, cols])
        if found.size:
            return rows.start + found[0][0], int(cols[found[0][1]])
    raise ValueError(f"sea table: seed ({lon}, {lat}) of {name} lies on no open water")


def unit_vectors(lon, lat):
    lon, lat = np.radians(lon), np.radians(lat)
    return np.stack([np.cos(lat) * np.cos(lon), np.cos(lat) * np.sin(lon), np.sin(lat)], axis=-1)


def fill(levels):
    """Area number (1-based, table order) of every ocean cell, 0 elsewhere."""
    ocean = levels == OCEAN
    open_water = ocean & ~cut_cells(ocean)
    basins, _ = ndimage.label(open_water)
    seeds = [(k + 1, seed_cell(open_water, lon, lat, name), lon, lat)
             for k, (_, name, _, points) in enumerate(seatable.AREAS) for lon, lat in points]
    labels = np.zeros((HEIGHT, WIDTH), dtype=np.int32)
    lon, lat = lon_lat()
    by_basin = {}
    for area, cell, seed_lon, seed_lat in seeds:
        by_basin.setdefault(int(basins[cell]), []).append((area, seed_lon, seed_lat))
    for basin, members in by_basin.items():
        inside = basins == basin
        if len({area for area, _, _ in members}) == 1:
            labels[inside] = members[0][0]
            continue
        # Several bodies share the basin: each cell goes to the nearest seed on the sphere.
        tree = cKDTree(unit_vectors(np.array([m[1] for m in members]), np.array([m[2] for m in members])))
        _, nearest = tree.query(unit_vectors(lon[inside], lat[inside]), workers=-1)
        labels[inside] = np.array([m[0] for m in members])[nearest]
    # Cut lines and unseeded pockets join the nearest filled water.
    _, (rows, cols) = ndimage.distance_transform_edt(labels == 0, return_indices=True)
    missing = ocean & (labels == 0)
    labels[missing] = labels[rows[missing], cols[missing]]
    labels[~ocean] = 0
    return labels


def build(levels, stage):
    labels = fill(levels)
    stage.note("filled")
    spans = waters.spans(labels, len(seatable.AREAS))
    polygons = waters.polygons_from_cells(labels, POLYGON_FACTOR, POLYGON_TOLERANCE)
    # Narrow waters vanish on the coarse grid: outline them cell by cell.
    narrow = np.zeros(len(seatable.AREAS) + 1, dtype=bool)
    narrow[[k for k in range(1, len(narrow)) if k not in polygons]] = True
    polygons.update(waters.polygons_from_cells(np.where(narrow[labels], labels, 0), 1, STEP / 2))
    areas = []
    for k, (ident, name, kind, _) in enumerate(seatable.AREAS, start=1):
        if not spans[k] or not polygons.get(k):
            raise ValueError(f"sea table: {name} gets no cells")
        areas.append(waters.area(ident, name, polygons[k], spans[k], kind))
    return areas, labels
