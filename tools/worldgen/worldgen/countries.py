"""countries.json: the Natural Earth admin-0 set with ISO ids, German names and reviewed statuses."""
import json
import os
from dataclasses import dataclass

from . import placement, politicalview, territories, topology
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


@dataclass
class Feature:
    source: str  # Natural Earth's name
    polygons: list
    special: dict  # the status table's entry, or empty
    id: str = ""
    name: str = ""
    code: str = ""  # ISO alpha-2, lower case
    flag: str = ""


def features(paths, table):
    """The admin-0 features with their ids, names and codes; merged ones carry only their entry."""
    records = attributes(paths.attributes)
    arcs, geometries = topology.read(paths.topology, "countries")
    simplified = [topology.simplify(arc, TOLERANCE) for arc in arcs]
    for geometry in geometries:
        source = geometry.get("properties", {}).get("name", "")
        feature = Feature(source, [[_pairs(ring) for ring in polygon]
                                   for polygon in topology.rings(arcs, geometry, simplified)],
                          table["features"].get(source, {}))
        if "merge" not in feature.special:
            _identify(feature, records.get(geometry.get("id")), table)
        yield feature


def _identify(feature, record, table):
    if feature.special:
        feature.id, feature.name = feature.special["id"], feature.special["name"]
        feature.code = feature.special.get("flag", "")
        # Territories without a flag of their own fly their sovereign's.
        feature.flag = feature.code or feature.special.get("sovereign_flag", "")
    elif record:
        feature.id, feature.code = record["cca3"], record["cca2"].lower()
        feature.flag = feature.code
        feature.name = table["names"].get(feature.id) or ascii_name(record["translations"]["deu"]["common"])
    else:
        raise SourceError(f"country {feature.source!r} has no id in the status table")


def natural_earth(paths):
    """(id, polygons) as Natural Earth draws the countries; the areas it separates keep their own ids."""
    return [(f.id or _slug(f.source), f.polygons) for f in features(paths, load_table())]


def build(paths, capitals):
    """(countries, disputed areas, flag file stems by id, ISO alpha-2 codes by id), each country a
    dict in file form. capitals: ISO alpha-2 code -> (longitude, latitude)."""
    table = load_table()
    countries, merged, flags, codes = {}, [], {}, {}
    for feature in features(paths, table):
        if "merge" in feature.special:
            merged.append((feature.special, feature.source, feature.polygons))
            continue
        cid = feature.id
        if cid in countries:
            raise SourceError(f"country id {cid} twice in the topology ({feature.source})")
        countries[cid] = {"id": cid, "name": feature.name, **_status(cid, table), "polygons": feature.polygons}
        if feature.flag:
            flags[cid] = feature.flag
        if feature.code:
            codes[cid] = feature.code.upper()
    areas = []
    for special, source, polygons in merged:
        countries[special["merge"]]["polygons"] += polygons
        areas.append({"id": _slug(source), "name": special["name"], "status": special["status"],
                      "sovereign_id": special["merge"], **_claimant(special), "polygons": polygons})
    areas += politicalview.apply(countries)
    for claim in table["claims"]:
        territory = countries[claim["territory"]]
        areas.append({"id": f"CLAIM-{territory['id']}", "name": claim["name"], "status": "claim",
                      "sovereign_id": territory["sovereign_id"], **_claimant(claim),
                      "polygons": territory["polygons"]})
    spots = {cid: capitals[code] for cid, code in codes.items() if code in capitals}
    small = [k for k in sorted(countries) if _area(countries[k]) < SMALL]
    for cid in small:
        countries[cid]["polygons"].append([_field_square(*(spots.get(cid) or _middle(countries[cid])))])
    astray = [cid for cid in _capitals_astray(countries, small + [k for k in sorted(countries) if k not in small],
                                              spots) if cid not in small]
    for cid in astray:
        countries[cid]["polygons"].append([_field_square(*spots[cid])])
    # Small states come first so that the field of their capital is theirs and not the neighbour's;
    # so do countries whose capital's field a neighbour's polygon covers (Bangui on its border river).
    first = small + astray
    order = first + [k for k in sorted(countries) if k not in first]
    return [countries[k] for k in order], areas, flags, codes


def _capitals_astray(countries, order, spots):
    owners = territories.owners(territories.country_features([countries[k] for k in order]))
    return [cid for i, cid in enumerate(order)
            if cid in spots and owners[placement.field_of(*spots[cid])] != i]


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


def _claimant(entry):
    return {"claimant": entry["claimant"]} if "claimant" in entry else {}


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
