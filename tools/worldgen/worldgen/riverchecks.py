"""Measures the great rivers in the written files: one chain of named edges from source to mouth.

Edges meet at shared corners; a lake, reservoir or river arm that the chain touches joins it, so a
river may cross inland water without edges in it."""
import collections
import math

import numpy as np

from . import hexcells
from .grid import HEIGHT, WIDTH, lon_lat

SEA = "sea"
# (river, a point of its source region, its mouth, where it ends: the sea or its terminal lake)
MAJOR = (
    ("Donau", (8.5, 47.95), (29.6, 45.2), SEA),
    ("Rhein", (9.2, 46.7), (4.1, 51.95), SEA),
    ("Elbe", (15.5, 50.75), (8.7, 53.85), SEA),
    ("Oder", (17.6, 49.65), (14.5, 53.6), SEA),
    ("Weichsel", (19.0, 49.6), (18.95, 54.35), SEA),
    ("Loire", (4.2, 44.85), (-2.2, 47.27), SEA),
    ("Wolga", (32.5, 57.25), (47.8, 46.0), "Kaspisches Meer"),
    ("Dnjepr", (33.3, 55.9), (31.9, 46.6), SEA),
    ("Don", (38.2, 53.9), (39.3, 47.1), SEA),
    ("Nil", (32.5, 15.6), (31.0, 31.4), SEA),
    ("Kongo", (26.5, -8.5), (12.3, -6.05), SEA),
    ("Niger", (-10.0, 9.1), (6.0, 4.4), SEA),
    ("Sambesi", (24.3, -11.4), (36.3, -18.8), SEA),
    ("Oranje", (28.8, -29.0), (16.45, -28.6), SEA),
    ("Amazonas", (-73.5, -4.5), (-50.5, -0.5), SEA),
    ("Parana", (-51.0, -20.0), (-58.4, -34.0), SEA),
    ("Orinoko", (-64.8, 2.3), (-61.5, 8.6), SEA),
    ("Mississippi", (-95.2, 47.2), (-89.3, 29.1), SEA),
    ("Sankt-Lorenz-Strom", (-76.3, 44.2), (-71.0, 46.9), SEA),
    ("Mackenzie", (-116.8, 61.3), (-135.0, 68.8), SEA),
    ("Yukon", (-134.5, 60.2), (-164.5, 62.7), SEA),
    ("Ob", (85.0, 52.5), (72.5, 66.8), SEA),
    ("Jenissei", (94.4, 51.7), (82.5, 71.0), SEA),
    ("Lena", (108.0, 53.9), (127.0, 72.5), SEA),
    ("Amur", (121.5, 53.3), (140.7, 52.9), SEA),
    ("Jangtsekiang", (91.0, 33.5), (121.5, 31.5), SEA),
    ("Gelber Fluss", (96.0, 35.0), (119.0, 37.7), SEA),
    ("Mekong", (94.5, 33.0), (106.5, 9.8), SEA),
    ("Ganges", (79.0, 30.9), (89.5, 22.0), SEA),
    ("Murray", (148.2, -36.8), (139.0, -35.55), SEA),
)
# How near a chain must come to the source point and to the mouth, in km.
SOURCE_REACH = 150.0
MOUTH_REACH = 120.0
EARTH_RADIUS = 6371.0


class Union:
    def __init__(self):
        self.parent = {}

    def find(self, x):
        parent = self.parent
        parent.setdefault(x, x)
        root = x
        while parent[root] != root:
            root = parent[root]
        while parent[x] != root:
            parent[x], x = root, parent[x]
        return root

    def join(self, x, y):
        rx, ry = self.find(x), self.find(y)
        if rx != ry:
            self.parent[rx] = ry


def claimed(document):
    cells = np.zeros((HEIGHT, WIDTH), dtype=bool)
    spans = [span for area in document["areas"] for span in area.get("hex_spans", [])]
    for row, start, count in spans + document.get("water_hex_spans", []):
        cells[row, start:start + count] = True
    return cells


def named_edges(river_names):
    """River name -> list of sides ((row, column) pairs)."""
    names = river_names["names"]
    edges = collections.defaultdict(list)
    for q1, r1, q2, r2, index in river_names["edges"]:
        edges[names[index]].append(((r1, q1 + r1 // 2), (r2, q2 + r2 // 2)))
    return edges


def distance(lon0, lat0, lon1, lat1):
    p0, p1, dl = math.radians(lat0), math.radians(lat1), math.radians(lon1 - lon0)
    c = math.sin(p0) * math.sin(p1) + math.cos(p0) * math.cos(p1) * math.cos(dl)
    return EARTH_RADIUS * math.acos(max(-1.0, min(1.0, c)))


class Waters:
    """The inland regions and the ocean cells the rivers are measured against."""

    def __init__(self, lakes, seas):
        self.inland = hexcells.label(claimed(lakes))
        self.ocean = claimed(seas)
        self.lake_label = {}
        for area in lakes["areas"]:
            for row, start, _ in area.get("hex_spans", [])[:1]:
                self.lake_label.setdefault(area["name"], set()).add(int(self.inland[row, start]))
        self.lon, self.lat = lon_lat()


def measure(name, sides, waters, source, mouth, end):
    """(share of edges in the main chain, chain touches the source region, chain reaches its end)."""
    union = Union()
    corners_of = []
    for a, b in sides:
        corners = hexcells.side_corners(a, b)
        corners_of.append(corners)
        union.join(corners[0], corners[1])
        for corner in corners:
            for cell in corner:
                region = int(waters.inland[cell])
                if region:
                    union.join(corner, ("lake", region))
    sizes = collections.Counter(union.find(corners[0]) for corners in corners_of)
    main, size = sizes.most_common(1)[0]
    share = size / len(sides)
    cells = {cell for corners in corners_of if union.find(corners[0]) == main for corner in corners for cell in corner}

    def near(point, reach, wanted):
        return any(wanted(cell) and distance(float(waters.lon[cell]), float(waters.lat[cell]), *point) <= reach
                   for cell in cells)

    at_source = near(source, SOURCE_REACH, lambda cell: True)
    if end == SEA:
        at_end = near(mouth, MOUTH_REACH, lambda cell: waters.ocean[cell])
    else:
        labels = waters.lake_label.get(end, set())
        at_end = near(mouth, MOUTH_REACH, lambda cell: int(waters.inland[cell]) in labels)
    return share, at_source, at_end


def report(river_names, lakes, seas):
    """Report lines and the rivers that fail."""
    edges = named_edges(river_names)
    waters = Waters(lakes, seas)
    lines, one_chain, reaching, broken = [], 0, 0, []
    for name, source, mouth, end in MAJOR:
        sides = edges.get(name, [])
        if not sides:
            broken.append(f"{name}: no edges")
            lines.append(f"  {name}: no edges")
            continue
        share, at_source, at_end = measure(name, sides, waters, source, mouth, end)
        one_chain += share == 1.0
        reaching += at_end
        if share < 1.0 or not at_source or not at_end:
            broken.append(name)
        lines.append(f"  {name}: {len(sides)} edges, {100 * share:.1f} % in the main chain"
                     f"{'' if at_source else ', misses its source region'}"
                     f"{'' if at_end else ', misses ' + ('the sea' if end == SEA else end)}")
    head = [f"major rivers in one chain (joined through lakes and river arms): {one_chain} of {len(MAJOR)}",
            f"major rivers reaching the sea or their terminal lake: {reaching} of {len(MAJOR)}"]
    return head + lines, broken
