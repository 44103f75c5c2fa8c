"""countries.json: the Natural Earth admin-0 set with ISO ids, German names and reviewed statuses."""
import json
import os

from . import placement, topology
from .grid import STEP
from .german import ascii_name
from .sources import SourceError

TABLE = os.path.join(os.path.dirname(__file__), "..", "tables", "country-status.json")
# About a third of a cell (0.045 degrees): borders stay within the cell they cross.
TOLERANCE = 0.015

# Below about a hundred fields a territory may lose its capital's field (or its only field) to the
# coast or a neighbour.
SMALL = 100 * STEP * STEP


def load_table():
    with open(TABLE) as text:
        return json.load(text)


def attributes(path):
    """ISO numeric code -> world-countries record."""
    try:
        with open(path) as text:
            return {c["ccn3"]: c for c in json.load(text) if c.get("ccn3")}
    except (OSError, ValueError, KeyError, TypeError) as error:
        raise SourceError(f"source file unreadable: world-countries {path}: {error}") from None


def build(paths, capitals):
    """(countries, disputed areas, flag codes by id), each country a dict in file form.
    capitals: ISO alpha-2 code -> (longitude, latitude)."""
    table = load_table()
    records = attributes(paths.attributes)
    arcs, geometries = topology.read(paths.topology, "countries")
    simplified = [topology.simplify(arc, TOLERANCE) for arc in arcs]
    countries, merged, flags = {}, [], {}
    for geometry in geometries:
        source = geometry.get("properties", {}).get("name", "")
        polygons = [[_pairs(ring) for ring in polygon]
                    for polygon in topology.rings(arcs, geometry, simplified)]
        special = table["features"].get(source)
        if special and "merge" in special:
            merged.append((special, source, polygons))
            continue
        if special:
            cid, name, flag = special["id"], special["name"], special.get("flag")
        elif geometry.get("id") in records:
            record = records[geometry["id"]]
            cid, flag = record["cca3"], record["cca2"].lower()
            name = table["names"].get(cid) or ascii_name(record["translations"]["deu"]["common"])
        else:
            raise SourceError(f"country {source!r} ({geometry.get('id')}) has no id in the status table")
        if cid in countries:
            raise SourceError(f"country id {cid} twice in the topology ({source})")
        countries[cid] = {"id": cid, "name": name, **_status(cid, table), "polygons": polygons}
        if flag:
            flags[cid] = flag
    areas = []
    for special, source, polygons in merged:
        countries[special["merge"]]["polygons"] += polygons
        areas.append({"id": _slug(source), "name": special["name"], "status": special["status"],
                      "sovereign_id": special["merge"], "polygons": polygons})
    for region in table["regions"]:
        west, south, east, north = region["box"]
        inside = [polygon for polygon in countries[region["country"]]["polygons"]
                  if all(west <= x <= east and south <= y <= north for x, y in polygon[0])]
        if not inside:
            raise SourceError(f"region {region['name']}: no polygon of {region['country']} in its box")
        areas.append({"id": region["id"], "name": region["name"], "status": region["status"],
                      "sovereign_id": region["country"], "polygons": inside})
    for claim in table["claims"]:
        territory = countries[claim["territory"]]
        areas.append({"id": f"CLAIM-{territory['id']}", "name": claim["name"], "status": "claim",
                      "sovereign_id": territory["sovereign_id"], "polygons": territory["polygons"]})
    small = [k for k in sorted(countries) if _area(countries[k]) < SMALL]
    for cid in small:
        spot = capitals.get(flags.get(cid, "").upper()) or _middle(countries[cid])
        countries[cid]["polygons"].append([_field_square(*spot)])
    # Small states come first so that the field of their capital is theirs and not the neighbour's.
    order = small + [k for k in sorted(countries) if k not in small]
    return [countries[k] for k in order], areas, flags


def _area(country):
    total = 0.0
    for polygon in country["polygons"]:
        for k, ring in enumerate(polygon):
            x = [p[0] for p in ring]
            y = [p[1] for p in ring]
            area = abs(sum(x[i] * y[i - 1] - x[i - 1] * y[i] for i in range(len(ring)))) / 2
            total += area if k == 0 else -area
    return total


def _middle(country):
    """Middle of the bounding box of the country's widest polygon (for reefs without a capital)."""
    def box(polygon):
        xs, ys = [p[0] for p in polygon[0]], [p[1] for p in polygon[0]]
        return min(xs), min(ys), max(xs), max(ys)
    west, south, east, north = max((box(p) for p in country["polygons"]), key=lambda b: b[2] - b[0])
    return (west + east) / 2, (south + north) / 2


def _field_square(lon, lat):
    """A square around the centre of the world-map field holding the point."""
    row, column = placement.field_of(lon, lat)
    x = -180.0 + STEP * (column + 0.5 * (row % 2))
    y = 90.0 - STEP * (row + 0.5)
    h = STEP / 2
    return [[round(x - h, 4), round(y - h, 4)], [round(x + h, 4), round(y - h, 4)],
            [round(x + h, 4), round(y + h, 4)], [round(x - h, 4), round(y + h, 4)],
            [round(x - h, 4), round(y - h, 4)]]


def _status(cid, table):
    if cid in table["dependent"]:
        return {"status": "dependent", "sovereign_id": table["dependent"][cid]}
    if cid in table["disputed"]:
        return {"status": "disputed", "sovereign_id": cid}
    if cid in table["special"]:
        return {"status": "special", "sovereign_id": cid}
    return {"status": "country", "sovereign_id": cid}


def _pairs(ring):
    return [[round(float(x), 4), round(float(y), 4)] for x, y in ring]


def _slug(text):
    return "-".join("".join(ch for ch in word if ch.isalnum()) for word in text.upper().split())


def write(path, countries, areas):
    with open(path, "w") as out:
        json.dump({"schema_version": 1, "countries": countries, "disputed_areas": areas}, out,
                  separators=(",", ":"))
