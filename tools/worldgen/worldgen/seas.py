"""seas.json: every ocean cell in one named water body, filled from seed points within cut lines."""
import numpy as np
from scipy import ndimage
from scipy.sparse import csr_matrix
from scipy.sparse.csgraph import dijkstra

from . import seatable, waters
from .grid import HEIGHT, STEP, WIDTH, cell_of
from .landmask import OCEAN

# How far a seed may be moved onto open water, in cells.
SEED_REACH = 3
POLYGON_FACTOR = 4
POLYGON_TOLERANCE = 0.1
# Basins several bodies share are split on a grid this many cells coarser.
COARSE = 2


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


def touching(inside, step_row, step_col):
    """Per block, whether its water meets the water of the block one step on across their common side
    or corner (so that a thin spit of land inside the blocks still parts their waters)."""
    height, width = HEIGHT // COARSE, WIDTH // COARSE
    ahead = np.roll(inside, -1, axis=1)
    if (step_row, step_col) == (0, 1):
        return (inside[:, COARSE - 1::COARSE] & ahead[:, COARSE - 1::COARSE]).reshape(height, COARSE, width).any(1)
    below = np.zeros_like(inside)
    below[:-1] = inside[1:]
    last = slice(COARSE - 1, None, COARSE)
    if step_col == 0:
        return (inside[last] & below[last]).reshape(height, width, COARSE).any(2)
    if step_col == 1:
        return inside[last, last] & np.roll(below, -1, axis=1)[last, last]
    return inside[last, ::COARSE] & np.roll(below, 1, axis=1)[last, ::COARSE]


def through_water(inside, barrier, members):
    """Body of every cell of a basin several bodies share: the one whose seed is nearest through open
    water, on a grid COARSE times coarser, cut lines being walls; 0 where a block holds a cut."""
    height, width = HEIGHT // COARSE, WIDTH // COARSE

    def blocks(mask):
        return mask.reshape(height, COARSE, width, COARSE).any(axis=(1, 3))

    passable = blocks(inside) & ~blocks(barrier)
    seed_blocks = [(area, row // COARSE, col // COARSE) for area, (row, col) in members]
    for _, row, col in seed_blocks:
        passable[row, col] = True
    node = np.full((height, width), -1, dtype=np.int64)
    rows, cols = np.nonzero(passable)
    node[rows, cols] = np.arange(rows.size)
    starts, ends, weights = [], [], []
    for step_row, step_col in ((0, 1), (1, 0), (1, 1), (1, -1)):
        to_row, to_col = rows + step_row, (cols + step_col) % width
        ok = to_row < height
        ok[ok] = passable[to_row[ok], to_col[ok]] & touching(inside, step_row, step_col)[rows[ok], cols[ok]]
        if step_row and step_col:
            # No slipping between two blocked blocks that touch at a corner.
            ok[ok] &= passable[rows[ok], to_col[ok]] & passable[to_row[ok], cols[ok]]
        latitude = np.radians(90.0 - (rows[ok] + 0.5 + step_row / 2) * STEP * COARSE)
        starts.append(node[rows[ok], cols[ok]])
        ends.append(node[to_row[ok], to_col[ok]])
        weights.append(np.hypot(step_col * np.cos(latitude), step_row) + 1e-6)
    graph = csr_matrix((np.concatenate(weights), (np.concatenate(starts), np.concatenate(ends))),
                       shape=(rows.size, rows.size))
    sources = [int(node[row, col]) for _, row, col in seed_blocks]
    _, _, nearest = dijkstra(graph, directed=False, indices=sources, min_only=True, return_predecessors=True)
    area_of = np.zeros(rows.size, dtype=np.int32)
    area_of[sources] = [area for area, _, _ in seed_blocks]
    block_area = np.zeros((height, width), dtype=np.int32)
    # Blocks no seed reaches (negative source) stay 0 and join the nearest filled water.
    block_area[rows, cols] = np.where(nearest >= 0, area_of[np.maximum(nearest, 0)], 0)
    fine = np.repeat(np.repeat(block_area, COARSE, axis=0), COARSE, axis=1)
    return np.where(inside, fine, 0)


def fill(levels):
    """Area number (1-based, table order) of every ocean cell, 0 elsewhere."""
    ocean = levels == OCEAN
    barrier = cut_cells(ocean) & ocean
    open_water = ocean & ~barrier
    basins, _ = ndimage.label(open_water)
    by_basin = {}
    for k, (_, name, _, points) in enumerate(seatable.AREAS):
        for lon, lat in points:
            cell = seed_cell(open_water, lon, lat, name)
            by_basin.setdefault(int(basins[cell]), []).append((k + 1, cell))
    labels = np.zeros((HEIGHT, WIDTH), dtype=np.int32)
    for basin, members in by_basin.items():
        inside = basins == basin
        if len({area for area, _ in members}) == 1:
            labels[inside] = members[0][0]
        else:
            labels += through_water(inside, barrier, members)
    # Cut lines, blocks beside them and unseeded pockets join the nearest filled water.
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
