"""Applies the political view to the countries: moves land to its de-jure sovereign and lists the
disputed areas with their claimants."""
import json

from osgeo import gdal, ogr

from .politicaltable import VIEWS
from .sources import SourceError

ogr.UseExceptions()


def apply(countries, views=VIEWS):
    """countries: id -> country dict in file form, changed in place. Returns the disputed areas."""
    areas = []
    for view in views:
        cut = countries.get(view.country)
        if cut is None or view.owner not in countries:
            raise SourceError(f"political view {view.id}: country {view.country} or {view.owner} missing")
        inside, outside = split(cut["polygons"], view.outline)
        if not inside:
            raise SourceError(f"political view {view.id}: no land of {view.country} inside its outline")
        if view.sovereign:
            cut["polygons"] = outside
            countries[view.sovereign]["polygons"] += inside
        if view.name:
            areas.append({"id": view.id, "name": view.name, "status": "disputed", "sovereign_id": view.owner,
                          "claimant": view.claimant, "polygons": inside})
    return areas


def move_waters(owned, views=VIEWS):
    """(country id, GeoJSON geometry) of the territorial seas, with the waters of land that the view
    gives to its sovereign given to it as well."""
    moved = list(owned)
    for view in views:
        if not view.sovereign:
            continue
        kept = []
        for cid, geometry in moved:
            if cid != view.country:
                kept.append((cid, geometry))
                continue
            polygons = [geometry["coordinates"]] if geometry["type"] == "Polygon" else geometry["coordinates"]
            inside, outside = split(polygons, view.outline)
            kept += [(owner, {"type": "MultiPolygon", "coordinates": part})
                     for owner, part in ((cid, outside), (view.sovereign, inside)) if part]
        moved = kept
    return moved


def split(polygons, outline):
    """(parts inside the outline, parts outside) of file-form polygons; polygons wholly on one side
    are passed on unchanged, so their shared borders keep every point."""
    knife = _geometry({"type": "Polygon", "coordinates": [list(outline)]})
    west, east, south, north = knife.GetEnvelope()
    inside, outside = [], []
    for polygon in polygons:
        xs = [x for x, _ in polygon[0]]
        ys = [y for _, y in polygon[0]]
        if max(xs) < west or min(xs) > east or max(ys) < south or min(ys) > north:
            outside.append(polygon)
            continue
        shape = _geometry({"type": "Polygon", "coordinates": polygon})
        if knife.Contains(shape):
            inside.append(polygon)
        elif not knife.Intersects(shape):
            outside.append(polygon)
        else:
            inside += _polygons(shape.Intersection(knife))
            outside += _polygons(shape.Difference(knife))
    return inside, outside


def _geometry(shape):
    geometry = ogr.CreateGeometryFromJson(json.dumps(shape))
    # The simplified topology has a few self-touching rings; GEOS needs them repaired, quietly.
    gdal.PushErrorHandler("CPLQuietErrorHandler")
    try:
        return geometry if geometry.IsValid() else geometry.MakeValid()
    finally:
        gdal.PopErrorHandler()


def _polygons(geometry):
    """File-form polygons of a clipping result; slivers of fewer than four points are dropped."""
    return [[[[round(x, 4), round(y, 4)] for x, y, *_ in ring] for ring in polygon]
            for polygon in _parts(json.loads(geometry.ExportToJson())) if len(polygon[0]) >= 4]


def _parts(shape):
    if shape["type"] == "Polygon":
        return [shape["coordinates"]]
    if shape["type"] == "MultiPolygon":
        return shape["coordinates"]
    if shape["type"] == "GeometryCollection":
        return [polygon for part in shape["geometries"] for polygon in _parts(part)]
    return []
