"""lakes.json: GSHHG lake cells, named from Natural Earth lakes, German names, river arms and detail."""
import collections
import re

import numpy as np
from osgeo import ogr
from scipy import ndimage

from . import lakenames, rasterize, waters
from .grid import cell_of
from .landmask import LAKE, LAND, POND

# Lakes smaller than this many cells are drawn from their outline as detail.
DETAIL_CELLS = 12
# A lake of this many cells that its source outline covers less than half of has shrunk since the
# shoreline was drawn: only the outline's cells stay water.
SHRUNK_CELLS = 200
SHRUNK_SHARE = 0.5
OUTLINE_TOLERANCE = 0.005
CELL_OUTLINE_TOLERANCE = 0.01


class SourceLakes:
    """The named lakes of the source: their index burnt onto the cells, names and outlines."""

    def __init__(self, data):
        memory, self.names, self.geometries = source_lakes(data)
        self.index = rasterize.burn(memory, attribute="idx")


def source_lakes(data):
    """The named lakes of the source as an in-memory layer with their index, and their names."""
    memory = ogr.GetDriverByName("Memory").CreateDataSource("")
    layer = memory.CreateLayer("lakes", geom_type=ogr.wkbMultiPolygon)
    layer.CreateField(ogr.FieldDefn("idx", ogr.OFTInteger))
    names, geometries = [None], [None]
    for feature in data.GetLayer():
        if feature["featurecla"] == "Ocean" or not feature["name"]:
            continue
        out = ogr.Feature(layer.GetLayerDefn())
        out.SetField("idx", len(names))
        out.SetGeometry(feature.GetGeometryRef())
        layer.CreateFeature(out)
        names.append(lakenames.ascii_name(feature["name"]))
        geometries.append(feature.GetGeometryRef().Clone())
    return memory, names, geometries


def majority(labels, values, count):
    """Per label the most frequent non-zero value among its cells (0 when none)."""
    both = (labels > 0) & (values > 0)
    pairs = labels[both].astype(np.int64) * (1 << 20) + values[both]
    unique, counts = np.unique(pairs, return_counts=True)
    best = np.zeros(count + 1, dtype=np.int64)
    best_count = np.zeros(count + 1, dtype=np.int64)
    for pair, n in zip(unique, counts):
        label, value = divmod(int(pair), 1 << 20)
        if n > best_count[label]:
            best[label], best_count[label] = value, n
    return best


def slug(name):
    return re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-")


def inland_regions(levels):
    return ndimage.label((levels == LAKE) | (levels == POND), structure=np.ones((3, 3), dtype=int))


def current_extents(levels, source):
    """Levels with shrunken lakes cut to their source outline; and (name, cells before, after)."""
    labels, count = inland_regions(levels)
    sizes = np.bincount(labels.ravel(), minlength=count + 1)
    covered = np.bincount(labels[source.index > 0], minlength=count + 1)
    matched = majority(labels, source.index, count)
    shrunk = (sizes >= SHRUNK_CELLS) & (covered < SHRUNK_SHARE * sizes) & (matched > 0)
    shrunk[0] = False
    dry = shrunk[labels] & (source.index == 0)
    result = levels.copy()
    result[dry] = LAND
    notes = [(source.names[matched[k]], int(sizes[k]), int(covered[k])) for k in np.flatnonzero(shrunk)]
    return result, notes


def split_by_name(labels, count, source):
    """Regions that hold several named source lakes are cut between them: each cell goes to the
    nearest cell of a source lake, so lakes joined by a strait keep their own names."""
    inside = (labels > 0) & (source.index > 0)
    names = np.array(source.names, dtype=object)
    pairs = collections.Counter(zip(labels[inside].tolist(), source.index[inside].tolist()))
    named = collections.defaultdict(set)
    for (label, index), n in pairs.items():
        if n >= DETAIL_CELLS:
            named[label].add(names[index])
    shared = np.zeros(count + 1, dtype=bool)
    shared[[label for label, found in named.items() if len(found) > 1]] = True
    if not shared.any():
        return labels, count
    _, (rows, cols) = ndimage.distance_transform_edt(~(inside & shared[labels]), return_indices=True)
    nearest = source.index[rows, cols]
    cut = shared[labels] & (labels[rows, cols] == labels)
    # Each (region, name) pair becomes a region of its own.
    name_number = {name: k for k, name in enumerate(sorted(set(source.names[1:])), start=1)}
    number = np.array([0] + [name_number[n] for n in source.names[1:]], dtype=np.int64)
    key = labels.astype(np.int64) * (len(name_number) + 1) + np.where(cut, number[nearest], 0)
    unique, dense = np.unique(key, return_inverse=True)
    return dense.reshape(labels.shape).astype(np.int32), len(unique) - 1


def build(levels, source, wet, stage):
    labels, count = split_by_name(*inland_regions(levels), source)
    sizes = np.bincount(labels.ravel(), minlength=count + 1)
    names, geometries = source.names, source.geometries
    matched = majority(labels, source.index, count)
    stage.note(f"{count} inland waters, {int((matched > 0).sum())} matched to named lakes")

    seeded = {}
    for name, lon, lat in lakenames.SEEDS:
        row, col = cell_of(lon, lat)
        if labels[row, col]:
            seeded[int(labels[row, col])] = name
    rivers_in = collections.defaultdict(collections.Counter)
    for (row, col), river in wet.items():
        if labels[row, col]:
            rivers_in[int(labels[row, col])][river] += 1

    areas, unnamed = [], []
    all_spans = waters.spans(labels, count)
    for label in range(1, count + 1):
        if label in seeded:
            areas.append((label, seeded[label], None, None))
        elif matched[label]:
            areas.append((label, names[matched[label]], None, int(matched[label])))
        elif rivers_in[label]:
            areas.append((label, rivers_in[label].most_common(1)[0][0], "river_arm", None))
        else:
            unnamed.append(label)
    outlined = np.zeros(count + 1, dtype=bool)
    outlined[[label for label, _, _, source in areas if source is None]] = True
    outlines = waters.polygons_from_cells(np.where(outlined[labels], labels, 0), 1, CELL_OUTLINE_TOLERANCE)

    entries = []
    for label, name, kind, source in areas:
        polygons = (waters.rings_of(geometries[source], OUTLINE_TOLERANCE) if source
                    else outlines.get(label, []))
        if not polygons:
            continue
        detail = bool(source) and sizes[label] < DETAIL_CELLS
        entries.append(waters.area(f"{slug(name)}-{label}", name, polygons, all_spans[label], kind, detail))
    used = {source for _, _, _, source in areas if source}
    for source in range(1, len(names)):
        if source not in used:
            polygons = waters.rings_of(geometries[source], OUTLINE_TOLERANCE)
            if polygons:
                entries.append(waters.area(f"{slug(names[source])}-detail-{source}", names[source],
                                           polygons, detail=True))
    water_spans = sorted(span for label in unnamed for span in all_spans[label])
    return entries, water_spans
