"""Measures the major rivers of the reviewed table in the written files: one chain of named edges from
the source to the mouth, ending at the sea, in the terminal lake or in the river it joins, and its name
on the real course.

Edges meet at shared corners; a lake, reservoir or river arm that the chain touches joins it, so a
river may cross inland water without edges in it."""
import collections
import math
import statistics

import numpy as np
from scipy import ndimage

from . import hexcells, rivertable, sphere
from .grid import HEIGHT, WIDTH, cell_of, lon_lat
from .rivertable import SEA

# How near a chain's head must come to the source, and its end to the mouth, in km.
SOURCE_REACH = 50.0
MOUTH_REACH = 120.0
# A sample point on the course is named right when an edge of the river lies within this many km.
SAMPLE_REACH = 12.0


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
        flat = self.inland.ravel()
        self.order = np.argsort(flat, kind="stable")
        self.bounds = np.searchsorted(flat[self.order], np.arange(flat.max() + 2))
        # Where a lake or river arm opens to the sea, a river joined through it reaches the sea.
        shore = (self.inland > 0) & ndimage.binary_dilation(self.ocean, structure=np.ones((3, 3), dtype=bool))
        self.shore = collections.defaultdict(list)
        for row, col in zip(*np.nonzero(shore)):
            self.shore[int(self.inland[row, col])].append((int(row), int(col)))

    def cells_of(self, region):
        """Rows and columns of an inland region's cells."""
        found = self.order[self.bounds[region]:self.bounds[region + 1]]
        return np.divmod(found, WIDTH)

    def km(self, cell, point):
        return sphere.km(float(self.lon[cell]), float(self.lat[cell]), *point)


def within(waters, cell, river):
    return river.holds(float(waters.lon[cell]), float(waters.lat[cell]))


class Chain:
    """The main chain of a river's sides: its share of them, its cells and the inland regions it joins."""

    def __init__(self, sides, waters):
        union, corners_of = hexcells.chains(sides, waters.inland)
        sizes = collections.Counter(union.find(corners[0]) for corners in corners_of)
        main, size = sizes.most_common(1)[0]
        self.share = size / len(sides)
        self.cells = {cell for corners in corners_of if union.find(corners[0]) == main
                      for corner in corners for cell in corner}
        regions = {int(waters.inland[cell]) for cell in self.cells} - {0}
        self.joined = {region for region in regions if union.find(("inland", region)) == main}

    def head_km(self, waters, source):
        """How near the chain, with the lakes it is joined through (a river leaving a lake rises there),
        comes to the source."""
        cells = [np.array(sorted(self.cells)).T] + [waters.cells_of(region) for region in self.joined]
        rows = np.concatenate([c[0] for c in cells])
        cols = np.concatenate([c[1] for c in cells])
        return float(sphere.km_array(waters.lon[rows, cols], waters.lat[rows, cols], *source).min())

    def reaches(self, waters, river, joined_river):
        """Whether the chain ends at the sea, in its terminal lake or on the river it joins (or an arm of
        it), near the mouth; joined_river is the chain of the river it joins, None for a lake or the sea."""
        def near(wanted, cells=self.cells):
            return any(wanted(cell) and waters.km(cell, river.mouth) <= MOUTH_REACH for cell in cells)

        if river.end == SEA:
            shores = {cell for region in self.joined for cell in waters.shore[region]}
            return near(lambda cell: waters.ocean[cell] or int(waters.inland[cell]) in self.joined,
                        self.cells | shores)
        if joined_river is None:
            labels = waters.lake_label.get(river.end, set())
            return near(lambda cell: int(waters.inland[cell]) in labels)
        shared = self.joined & joined_river.joined
        return near(lambda cell: cell in joined_river.cells or int(waters.inland[cell]) in shared)


class Names:
    """The names of the river edges and river arms (a wide river's water) around a point."""

    def __init__(self, edges, lakes):
        self.at = collections.defaultdict(set)
        for name, sides in edges.items():
            for side in sides:
                for cell in side:
                    self.at[cell].add(name)
        for area in lakes["areas"]:
            if area.get("kind") == "river_arm":
                for row, start, count in area.get("hex_spans", []):
                    for col in range(start, start + count):
                        self.at[(row, col)].add(area["name"])

    def around(self, waters, point, reach):
        row, col = (int(v) for v in cell_of(*point))
        rows = math.ceil(reach / 5.0) + 1
        cols = math.ceil(rows / max(0.05, math.cos(math.radians(point[1]))))
        found = set()
        for r in range(max(0, row - rows), min(HEIGHT, row + rows + 1)):
            for c in range(col - cols, col + cols + 1):
                cell = (r, c % WIDTH)
                if cell in self.at and waters.km(cell, point) <= reach:
                    found |= self.at[cell]
        return found


def measure(river, edges, waters, names):
    """The report line of one river and its figures: (in one chain, reaches its end, head km, samples right)."""
    wanted = (river.name,) + river.arms
    sides = [side for name in wanted for side in edges.get(name, []) if within(waters, side[0], river)]
    wrong = []
    for point in river.samples:
        found = names.around(waters, point, SAMPLE_REACH)
        if not found & set(wanted):
            wrong.append(f"{point[0]:g} {point[1]:g}: " + (" / ".join(sorted(found)) or "no river"))
    right = len(river.samples) - len(wrong)
    if not sides:
        return f"  {river.name}: no edges", (False, False, math.inf, right)
    chain = Chain(sides, waters)
    joins = [side for side in edges.get(river.end, []) if within(waters, side[0], river)]
    at_end = chain.reaches(waters, river, Chain(joins, waters) if joins else None)
    head = chain.head_km(waters, river.source)
    end = "the sea" if river.end == SEA else river.end
    line = (f"  {river.name}: {len(sides)} edges, {100 * chain.share:.1f} % in the main chain, head {head:.0f} km "
            f"from the source, {'reaches' if at_end else 'misses'} {end}, "
            f"named right at {right} of {len(river.samples)} points on its course"
            + ("".join(f"; {w}" for w in wrong)))
    return line, (chain.share == 1.0, at_end, head, right)


def report(river_names, lakes, seas):
    """Report lines and the rivers that fail one of the rules."""
    edges = named_edges(river_names)
    waters = Waters(lakes, seas)
    names = Names(edges, lakes)
    lines, figures, broken = [], [], []
    for river in rivertable.RIVERS:
        line, figure = measure(river, edges, waters, names)
        lines.append(line)
        figures.append(figure)
        one, at_end, head, right = figure
        if not (one and at_end and head <= SOURCE_REACH and right == len(river.samples)):
            broken.append(river.name)
    count = len(rivertable.RIVERS)
    heads = [head for _, _, head, _ in figures]
    samples = sum(len(river.samples) for river in rivertable.RIVERS)
    head = [f"major rivers in one chain (joined through lakes and river arms): {sum(f[0] for f in figures)} of {count}",
            f"major rivers reaching the sea, their terminal lake or the river they join: "
            f"{sum(f[1] for f in figures)} of {count}",
            f"major rivers whose chain starts within {SOURCE_REACH:.0f} km of the source: "
            f"{sum(h <= SOURCE_REACH for h in heads)} of {count} (median {statistics.median(heads):.0f} km, "
            f"farthest {max(heads):.0f} km)",
            f"points on the major rivers' courses named right: {sum(f[3] for f in figures)} of {samples}"]
    return head + lines, broken
