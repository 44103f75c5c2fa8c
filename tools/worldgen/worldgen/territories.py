"""water-territories.json: each country's territorial sea and lakes, the land its polygons miss,
and the lakes wholly inside it, as sorted spans of the world map's rows."""
import json

import numpy as np
from osgeo import ogr, osr
from scipy import ndimage

from . import politicalview, rasterize
from .grid import HEIGHT, WIDTH
from .sources import SourceError
from .terrain import WATER

BAND, MARGIN = 250, 150  # rows; a missed field looks this far for its country


def owners(features):
    """Cell raster of feature indices (-1 for none); earlier features win where they overlap.
    Geometries are GeoJSON dicts or OGR geometries."""
    data = ogr.GetDriverByName("Memory").CreateDataSource("")
    wgs84 = osr.SpatialReference()
    wgs84.ImportFromEPSG(4326)
    layer = data.CreateLayer("owners", srs=wgs84, geom_type=ogr.wkbMultiPolygon)
    layer.CreateField(ogr.FieldDefn("owner", ogr.OFTInteger))
    # The rasteriser paints in layer order, so the first feature goes in last.
    for owner, geometry in reversed(features):
        feature = ogr.Feature(layer.GetLayerDefn())
        feature.SetField("owner", owner + 1)
        feature.SetGeometry(geometry if isinstance(geometry, ogr.Geometry)
                            else ogr.CreateGeometryFromJson(json.dumps(geometry)))
        layer.CreateFeature(feature)
    return (rasterize.burn(data, attribute="owner") - 1).astype(np.int16)


def country_features(countries):
    return [(i, {"type": "MultiPolygon", "coordinates": c["polygons"]}) for i, c in enumerate(countries)]


def maritime_features(path, countries, aliases, excluded):
    """Territorial-sea polygons with their country's index. Excluded countries are left out: the
    source gives Antarctica the whole treaty area south of 60 degrees, which is no territorial sea."""
    index = {c["id"]: i for i, c in enumerate(countries) if c["id"] not in excluded}
    try:
        with open(path) as text:
            features = json.load(text)["features"]
        owned = [(aliases.get(f["properties"]["A3"], f["properties"]["A3"]), f["geometry"]) for f in features]
    except (OSError, ValueError, KeyError, TypeError) as error:
        raise SourceError(f"source file unreadable: territorial seas ({path}): {error}") from None
    owned = politicalview.move_waters(owned)
    return [(index[cid], geometry) for cid, geometry in owned if cid in index]


def build(cells, land, sea):
    """The four rasters (-1 for none): water owner, marine owner, land supplement, inland water."""
    water = cells == WATER
    water_owner = np.where(water, np.where(land >= 0, land, sea), -1).astype(np.int16)
    marine = np.where(water & (land < 0), water_owner, -1).astype(np.int16)
    return water_owner, marine, _supplement(water, land), _inland(water, water_owner, marine)


def _supplement(water, land):
    """Land fields outside every polygon, each given to the country of the nearest polygon field;
    worked in bands of rows to keep the distance transform small."""
    supplement = np.full(land.shape, -1, dtype=np.int16)
    for top in range(0, land.shape[0], BAND):
        low, high = max(top - MARGIN, 0), min(top + BAND + MARGIN, land.shape[0])
        missed = ~water[top:top + BAND] & (land[top:top + BAND] < 0)
        if not missed.any() or (land[low:high] < 0).all():
            continue
        nearest = ndimage.distance_transform_edt(land[low:high] < 0, return_distances=False,
                                                 return_indices=True)
        rows, cols = np.nonzero(missed)
        supplement[top + rows, cols] = land[low:high][nearest[0][rows + top - low, cols],
                                                      nearest[1][rows + top - low, cols]]
    return supplement


def _inland(water, water_owner, marine):
    """Water bodies whose every field is one country's water and none of it its sea."""
    labels, count = ndimage.label(water, structure=np.ones((3, 3), dtype=bool))
    inland = np.full(water.shape, -1, dtype=np.int16)
    for number, box in enumerate(ndimage.find_objects(labels), start=1):
        inside = labels[box] == number
        owner = water_owner[box][inside]
        if owner[0] >= 0 and (owner == owner[0]).all() and (marine[box][inside] < 0).all():
            inland[box][inside] = owner[0]
    return inland


def spans(raster):
    """[row, start, length, owner] runs of equal owners, -1 left out, left to right per row."""
    result = []
    for row in range(raster.shape[0]):
        line = raster[row]
        edges = np.flatnonzero(np.diff(line)) + 1
        starts = np.concatenate(([0], edges))
        ends = np.concatenate((edges, [line.size]))
        for start, end in zip(starts.tolist(), ends.tolist()):
            if line[start] >= 0:
                result.append([row, start, end - start, int(line[start])])
    return result


def write(path, countries, rasters):
    water_owner, marine, supplement, inland = rasters
    with open(path, "w") as out:
        json.dump({"schema_version": 1, "width": WIDTH, "height": HEIGHT,
                   "countries": [c["id"] for c in countries],
                   "spans": spans(water_owner), "marine_spans": spans(marine),
                   "land_spans": spans(supplement), "interior_water_spans": spans(inland)},
                  out, separators=(",", ":"))
