"""Writes world.json (schema 3) from the terrain and the river edge codes."""
import json

from . import runs
from .grid import HEIGHT, WIDTH
from .terrain import LETTERS

NAME = "Welt"


def write(path, terrain, rivers=None, widths=None, bridges=None, bridge_names=()):
    """rivers, bridges: per-cell 3-bit codes (east, south-east, south-west); widths: 6-bit codes."""
    document = {
        "schema_version": 3, "kind": "world", "name": NAME, "width": WIDTH, "height": HEIGHT,
        "layout": "odd-r", "wrap_horizontal": True,
        "terrain_rows": [runs.encode(row, LETTERS) for row in terrain],
        "river_edges": [],
    }
    if rivers is not None:
        document["river_rows"] = [runs.encode(row, runs.RIVER_LETTERS) for row in rivers]
        document["river_width_rows"] = [runs.encode(row, runs.WIDTH_LETTERS) for row in widths]
        document["bridge_rows"] = [runs.encode(row, runs.RIVER_LETTERS) for row in bridges]
    if bridge_names:
        document["bridge_names"] = [list(entry) for entry in bridge_names]
    with open(path, "w") as out:
        json.dump(document, out, separators=(",", ":"))
