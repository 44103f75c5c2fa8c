"""Shared pieces of seas.json and lakes.json: raster spans, polygons from cells, the file itself."""
import json

import numpy as np
from osgeo import gdal, ogr

from .grid import HEIGHT, STEP, WIDTH


def spans(labels, count):
    """Per label 1..count, the [row, start column, count] runs of its cells."""
    result = [[] for _ in range(count + 1)]
    for row in range(HEIGHT):
        line = labels[row]
        starts = np.flatnonzero(np.r_[True, line[1:] != line[:-1]])
        ends = np.r_[starts[1:], WIDTH]
        for start, end in zip(starts, ends):
            label = line[start]
            if label:
                result[label].append([row, int(start), int(end - start)])
    return result


def polygons_from_cells(labels, factor, tolerance):
    """Label -> polygons (rings of [lon, lat]) outlining its cells, on a grid `factor` times coarser."""
    coarse = np.ascontiguousarray(labels[::factor, ::factor]).astype(np.int32)
    raster = gdal.GetDriverByName("MEM").Create("", coarse.shape[1], coarse.shape[0], 1, gdal.GDT_Int32)
    raster.SetGeoTransform((-180.0, STEP * factor, 0.0, 90.0, 0.0, -STEP * factor))
    band = raster.GetRasterBand(1)
    band.WriteArray(coarse)
    vector = ogr.GetDriverByName("Memory").CreateDataSource("")
    layer = vector.CreateLayer("areas")
    layer.CreateField(ogr.FieldDefn("label", ogr.OFTInteger))
    gdal.Polygonize(band, band, layer, 0)
    result = {}
    for feature in layer:
        for polygon in rings_of(feature.GetGeometryRef(), tolerance):
            result.setdefault(feature["label"], []).append(polygon)
    return result


def rings_of(geometry, tolerance):
    """Polygons of a (multi)polygon geometry as lists of rings; rings too small to keep are dropped."""
    geometry = geometry.SimplifyPreserveTopology(tolerance) if tolerance else geometry
    parts = [geometry] if geometry.GetGeometryType() in (ogr.wkbPolygon, ogr.wkbPolygon25D) else \
        [geometry.GetGeometryRef(i) for i in range(geometry.GetGeometryCount())]
    polygons = []
    for part in parts:
        rings = [_ring(part.GetGeometryRef(k)) for k in range(part.GetGeometryCount())]
        if rings and len(rings[0]) >= 4:
            polygons.append([ring for ring in rings if len(ring) >= 4])
    return polygons


def _ring(geometry):
    return [[round(min(180.0, max(-180.0, x)), 4), round(min(90.0, max(-90.0, y)), 4)]
            for x, y, *_ in geometry.GetPoints()]


def area(ident, name, polygons, hex_spans=None, kind=None, detail=False):
    entry = {"id": ident, "name": name, "polygons": polygons}
    if hex_spans:
        entry["hex_spans"] = hex_spans
    if kind:
        entry["kind"] = kind
    if detail:
        entry["detail"] = True
    return entry


def write(path, areas, water_spans=None):
    document = {"schema_version": 1, "width": WIDTH, "height": HEIGHT, "areas": areas}
    if water_spans:
        document["water_hex_spans"] = water_spans
    with open(path, "w") as out:
        json.dump(document, out, separators=(",", ":"))
