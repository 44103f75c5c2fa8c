"""River edges along cell sides from the Natural Earth river lines, with names, width classes and bridges."""
import math

import numpy as np

from . import hexgeo, rivernames
from .grid import HEIGHT, WIDTH
from .terrain import CITY, WATER

# Sampling step along a line, in hex widths: small enough that consecutive corners touch.
SAMPLE = 0.3


class Edge:
    __slots__ = ("width", "name")

    def __init__(self, width, name):
        self.width, self.name = width, name


def offset(cell):
    """Axial cell (unwrapped q) to (row, column) of the map, or None off the map."""
    q, r = cell
    if not 0 <= r < HEIGHT:
        return None
    return r, (q + r // 2) % WIDTH


def lines(data):
    """(name, scalerank, [(lon, lat), ...]) of every river line of the source, with the lines through
    lakes, so a river stays one chain up to both shores; a line is cut where its name changes."""
    for feature in data.GetLayer():
        geometry = feature.GetGeometryRef()
        parts = [geometry.GetGeometryRef(i) for i in range(geometry.GetGeometryCount())] \
            if geometry.GetGeometryCount() else [geometry]
        raw = feature["name"] or ""
        for part in parts:
            points = [point[:2] for point in part.GetPoints()]
            for name, piece in rivernames.named_pieces(raw, points):
                yield name, int(feature["scalerank"]), piece


def follow(edges, wet, points, width, name, terrain):
    """Adds the sides along a line of (lon, lat) points."""
    path = corners_along(points)
    for here, goal in zip(path, path[1:]):
        for a, b in hexgeo.walk(here, goal):
            add(edges, wet, a, b, width, name, terrain)


def corners_along(points):
    """The corner path that follows a line of (lon, lat) points."""
    path = []
    for (lon0, lat0), (lon1, lat1) in zip(points, points[1:]):
        x0, y0 = hexgeo.world_point(lon0, lat0)
        x1, y1 = hexgeo.world_point(lon1, lat1)
        n = max(1, math.ceil(math.hypot(x1 - x0, y1 - y0) / SAMPLE))
        for k in range(n + 1):
            corner = hexgeo.nearest_corner(x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n)
            if not path or path[-1] != corner:
                path.append(corner)
    return path


def build(data, terrain, stage):
    """Sides: (cell a, cell b) in (row, column) form -> Edge, the most important river winning a side;
    and wet: water cell -> name of the most important river whose line runs through it."""
    # The great rivers' main stems first: where a tributary runs along their sides, they keep them.
    features = sorted(lines(data), key=lambda item: (item[0] not in rivernames.MAIN_STEMS,
                                                     -rivernames.width_class(item[0], item[1]), item[1]))
    edges, wet = {}, {}
    for done, (name, rank, points) in enumerate(features):
        follow(edges, wet, points, rivernames.width_class(name, rank), name, terrain)
        stage.count(done + 1, len(features))
    return edges, wet


def add(edges, wet, a, b, width, name, terrain):
    a, b = offset(a), offset(b)
    if a is None or b is None:
        return
    if terrain[a] == WATER and terrain[b] == WATER:
        if name:
            wet.setdefault(a, name)
            wet.setdefault(b, name)
        return
    key = (a, b) if a < b else (b, a)
    if key not in edges:
        edges[key] = Edge(width, name)
    elif edges[key].width < width:
        edges[key].width = width


def direction(a, b):
    """(owner cell, bit) of the side a-b in the file's east / south-east / south-west coding."""
    (ra, ca), (rb, cb) = a, b
    if ra == rb:
        if (ca + 1) % WIDTH == cb:
            return a, 0
        return b, 0
    if rb < ra:
        (ra, ca), (rb, cb) = b, a
    owner = (ra, ca)
    odd = ra & 1
    if cb == (ca + odd) % WIDTH:
        return owner, 1
    return owner, 2


def bridges_in_cities(edges, terrain):
    """Sides where a river runs through a built-up area and both banks are land."""
    found = set()
    for (a, b) in edges:
        if terrain[a] != WATER and terrain[b] != WATER and (terrain[a] == CITY or terrain[b] == CITY):
            found.add((a, b))
    return found


def rows(edges, bridges):
    """Per-cell codes for river_rows, river_width_rows and bridge_rows."""
    rivers = np.zeros((HEIGHT, WIDTH), dtype=np.uint8)
    widths = np.zeros((HEIGHT, WIDTH), dtype=np.uint8)
    bridged = np.zeros((HEIGHT, WIDTH), dtype=np.uint8)
    for key, edge in edges.items():
        (row, col), bit = direction(*key)
        rivers[row, col] |= 1 << bit
        if edge.width > 1:  # class 1 is the default of a new edge
            widths[row, col] |= edge.width << (2 * bit)
        if key in bridges:
            bridged[row, col] |= 1 << bit
    return rivers, widths, bridged
