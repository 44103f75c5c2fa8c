"""river-names.json and the "bridge_names" entries of world.json."""
import json

from .grid import HEIGHT, WIDTH


def axial_pair(key):
    (ra, ca), (rb, cb) = key
    return [ca - ra // 2, ra, cb - rb // 2, rb]


def write_names(path, edges):
    names = sorted({edge.name for edge in edges.values() if edge.name})
    index = {name: k for k, name in enumerate(names)}
    entries = [axial_pair(key) + [index[edge.name]] for key, edge in sorted(edges.items()) if edge.name]
    with open(path, "w") as out:
        json.dump({"schema_version": 1, "width": WIDTH, "height": HEIGHT, "names": names,
                   "edges": entries}, out, separators=(",", ":"))
    return len(names), len(entries)


def bridge_name_entries(placed):
    return [axial_pair(key) + [names] for key, names in sorted(placed.items())]
