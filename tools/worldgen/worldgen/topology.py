"""TopoJSON decoding with shared arcs simplified once, so neighbouring borders stay identical."""
import json

import numpy as np

from . import antimeridian
from .sources import SourceError


def read(path, layer):
    try:
        with open(path) as text:
            topo = json.load(text)
        scale, translate = topo["transform"]["scale"], topo["transform"]["translate"]
        arcs = [np.cumsum(np.asarray(arc, dtype=np.float64), axis=0) * scale + translate
                for arc in topo["arcs"]]
        return arcs, topo["objects"][layer]["geometries"]
    except (OSError, ValueError, KeyError, TypeError) as error:
        raise SourceError(f"source file unreadable: TopoJSON {path}: {error}") from None


def simplify(points, tolerance):
    """Douglas-Peucker keeping both ends; an arc is a polyline of (longitude, latitude)."""
    keep = np.zeros(len(points), dtype=bool)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        first, last = stack.pop()
        if last - first < 2:
            continue
        a, b = points[first], points[last]
        inner = points[first + 1:last]
        d = b - a
        length = np.hypot(*d)
        if length == 0:
            dist = np.hypot(*(inner - a).T)
        else:
            dist = np.abs(d[0] * (inner[:, 1] - a[1]) - d[1] * (inner[:, 0] - a[0])) / length
        worst = int(np.argmax(dist))
        if dist[worst] > tolerance:
            middle = first + 1 + worst
            keep[middle] = True
            stack += [(first, middle), (middle, last)]
    return points[keep]


def rings(arcs, geometry, simplified):
    """Polygons of a geometry as lists of rings of points. A ring that simplification would
    collapse below four points keeps its full detail; one that has fewer even so is a speck
    too small for any field, and goes (with its holes, if it is an outer ring)."""
    kind = geometry.get("type")
    if kind == "Polygon":
        polygons = [geometry["arcs"]]
    elif kind == "MultiPolygon":
        polygons = geometry["arcs"]
    else:
        return []
    result = []
    for polygon in polygons:
        out = []
        for ring in polygon:
            small = _ring(simplified, ring)
            points = small if len(small) >= 4 else _ring(arcs, ring)
            if len(points) >= 4:
                out.append(points)
            elif not out:
                break
        if out:
            result += antimeridian.split(out)
    return result


def _ring(arcs, indices):
    parts = []
    for index in indices:
        arc = arcs[index] if index >= 0 else arcs[~index][::-1]
        parts.append(arc if not parts else arc[1:])
    return np.concatenate(parts)
