"""Measures the great rivers in the written files: one chain of named edges from source to mouth.

Edges meet at shared corners; a lake, reservoir or river arm that the chain touches joins it, so a
river may cross inland water without edges in it."""
import collections

import numpy as np
from scipy import ndimage

from . import hexcells, rivernames, sphere
from .grid import HEIGHT, WIDTH, lon_lat

SEA = "sea"
# (river, a point of its source region, where it ends: the sea or its terminal lake, its arms); the mouths
# are the pipeline's own table.
MAJOR = (
    ("Donau", (8.5, 47.95), SEA, ()),
    ("Rhein", (9.2, 46.7), SEA, ("Nederrijn", "Lek", "Waal", "IJssel")),
    ("Elbe", (15.5, 50.75), SEA, ()),
    ("Oder", (17.6, 49.65), SEA, ()),
    ("Weichsel", (19.0, 49.6), SEA, ()),
    ("Loire", (4.2, 44.85), SEA, ()),
    ("Wolga", (32.5, 57.25), "Kaspisches Meer", ()),
    ("Dnjepr", (33.3, 55.9), SEA, ()),
    ("Don", (38.2, 53.9), SEA, ()),
    ("Nil", (32.5, 15.6), SEA, ()),
    ("Kongo", (26.5, -8.5), SEA, ()),
    ("Niger", (-10.0, 9.1), SEA, ()),
    ("Sambesi", (24.3, -11.4), SEA, ()),
    ("Oranje", (28.8, -29.0), SEA, ()),
    ("Amazonas", (-73.5, -4.5), SEA, ()),
    ("Parana", (-51.0, -20.0), SEA, ()),
    ("Orinoko", (-64.8, 2.3), SEA, ()),
    ("Mississippi", (-95.2, 47.2), SEA, ()),
    ("Sankt-Lorenz-Strom", (-76.3, 44.2), SEA, ()),
    ("Mackenzie", (-116.8, 61.3), SEA, ()),
    ("Yukon", (-134.5, 60.2), SEA, ()),
    ("Ob", (85.0, 52.5), SEA, ()),
    ("Jenissei", (94.4, 51.7), SEA, ()),
    ("Lena", (108.0, 53.9), SEA, ()),
    ("Amur", (121.5, 53.3), SEA, ()),
    ("Jangtsekiang", (91.0, 33.5), SEA, ()),
    ("Gelber Fluss", (96.0, 35.0), SEA, ()),
    ("Mekong", (94.5, 33.0), SEA, ()),
    ("Ganges", (79.0, 30.9), SEA, ()),
    ("Murray", (148.2, -36.8), SEA, ()),
)
# The mouths of the rivers that reach the sea through named arms.
ARM_MOUTHS = {"Rhein": (4.1, 51.95)}
# How near a chain must come to the source point and to the mouth, in km.
SOURCE_REACH = 150.0
MOUTH_REACH = 120.0
# A river's region: the box around its source and mouth, widened by this many degrees.
REGION = 12.0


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
        # Where a lake or river arm opens to the sea, a river joined through it reaches the sea.
        shore = (self.inland > 0) & ndimage.binary_dilation(self.ocean, structure=np.ones((3, 3), dtype=bool))
        self.shore = collections.defaultdict(list)
        for row, col in zip(*np.nonzero(shore)):
            self.shore[int(self.inland[row, col])].append((int(row), int(col)))


def within(waters, cell, source, mouth):
    """Whether a cell lies in the river's region (so a namesake elsewhere is not measured with it)."""
    lon, lat = float(waters.lon[cell]), float(waters.lat[cell])
    west, east = sorted((source[0], mouth[0]))
    south, north = sorted((source[1], mouth[1]))
    return west - REGION <= lon <= east + REGION and south - REGION <= lat <= north + REGION


def measure(sides, waters, source, mouth, end):
    """(share of edges in the main chain, chain touches the source region, chain reaches its end)."""
    union, corners_of = hexcells.chains(sides, waters.inland)
    sizes = collections.Counter(union.find(corners[0]) for corners in corners_of)
    main, size = sizes.most_common(1)[0]
    share = size / len(sides)
    cells = {cell for corners in corners_of if union.find(corners[0]) == main for corner in corners for cell in corner}
    regions = {int(waters.inland[cell]) for cell in cells} - {0}
    joined = {region for region in regions if union.find(("inland", region)) == main}

    def near(point, reach, wanted):
        return any(wanted(cell) and sphere.km(float(waters.lon[cell]), float(waters.lat[cell]), *point) <= reach
                   for cell in cells)

    at_source = near(source, SOURCE_REACH, lambda cell: True)
    if end == SEA:
        cells |= {cell for region in joined for cell in waters.shore[region]}
        at_end = near(mouth, MOUTH_REACH, lambda cell: waters.ocean[cell] or int(waters.inland[cell]) in joined)
    else:
        labels = waters.lake_label.get(end, set())
        at_end = near(mouth, MOUTH_REACH, lambda cell: int(waters.inland[cell]) in labels)
    return share, at_source, at_end


def report(river_names, lakes, seas):
    """Report lines and the rivers that fail."""
    edges = named_edges(river_names)
    waters = Waters(lakes, seas)
    lines, one_chain, reaching, broken = [], 0, 0, []
    for name, source, end, arms in MAJOR:
        mouth = rivernames.MOUTHS.get(name, ARM_MOUTHS.get(name))
        sides = [side for river in (name,) + arms for side in edges.get(river, [])
                 if within(waters, side[0], source, mouth)]
        if not sides:
            broken.append(f"{name}: no edges")
            lines.append(f"  {name}: no edges")
            continue
        share, at_source, at_end = measure(sides, waters, source, mouth, end)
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
