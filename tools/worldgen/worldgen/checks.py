"""Reads the written files back with the program's rules and measures them."""
import json
import os

import numpy as np

from . import landmask, runs
from .grid import HEIGHT, WIDTH
from .rivers import direction
from .terrain import LETTERS, WATER


class CheckError(ValueError):
    pass


def expect(condition, message):
    if not condition:
        raise CheckError(f"check failed: {message}")


def load(out, name):
    with open(os.path.join(out, name)) as text:
        return json.load(text)


def decoded(document, key, alphabet):
    rows = document[key]
    expect(isinstance(rows, list) and len(rows) == HEIGHT, f"{key} row count")
    return np.stack([runs.decode(row, alphabet, WIDTH) for row in rows])


def canonical_key(q1, r1, q2, r2):
    """Side key in (row, column) form for axial cells given in canonical form."""
    a, b = (r1, q1 + r1 // 2), (r2, q2 + r2 // 2)
    expect(all(0 <= r < HEIGHT and 0 <= c < WIDTH for r, c in (a, b)), "edge cell off the map")
    return (a, b) if a < b else (b, a)


def side_bits(key):
    """The (row, column, bit) that codes a side, or a failure when the cells are no neighbours."""
    (row, col), bit = direction(*key)
    odd = row & 1
    other = [(row, (col + 1) % WIDTH), (row + 1, (col + odd) % WIDTH), (row + 1, (col + odd - 1) % WIDTH)][bit]
    expect(other in key and (row, col) in key, f"cells {key} are no neighbours")
    return row, col, bit


def world(out, levels):
    document = load(out, "world.json")
    expect(document["schema_version"] == 3 and document["kind"] == "world", "world.json header")
    expect(document["width"] == WIDTH and document["height"] == HEIGHT, "world.json size")
    expect(document["layout"] == "odd-r" and document["wrap_horizontal"] is True, "world.json layout")
    expect(1 <= len(document["name"].encode()) <= 100, "world.json name")
    cells = decoded(document, "terrain_rows", LETTERS)
    rivers = decoded(document, "river_rows", runs.RIVER_LETTERS)
    widths = decoded(document, "river_width_rows", runs.WIDTH_LETTERS)
    bridges = decoded(document, "bridge_rows", runs.RIVER_LETTERS)
    expect(not rivers[-1].any() & 6, "river edge below the last row")
    classes = [0, 0, 0, 0]
    for bit in range(3):
        edge = (rivers >> bit) & 1 == 1
        width = (widths >> (2 * bit)) & 3
        expect(not (width[~edge] != 0).any(), "width class without river edge")
        bridge = (bridges >> bit) & 1 == 1
        expect(not (bridge & ~edge).any(), "bridge without river edge")
        rows, cols = np.nonzero(bridge)
        other = [(rows, (cols + 1) % WIDTH), (rows + 1, (cols + (rows & 1)) % WIDTH),
                 (rows + 1, (cols + (rows & 1) - 1) % WIDTH)][bit]
        expect(not ((cells[rows, cols] == WATER) | (cells[other] == WATER)).any(), "bridge touching water")
        for c in (1, 2, 3):
            classes[c] += int((edge & (np.where(width == 0, 1, width) == c)).sum())
    agree = float(((cells == WATER) == landmask.is_water(levels)).mean())
    expect(agree >= 0.99, f"land and water agree with GSHHG on only {100 * agree:.2f} % of cells")
    expect(all(classes[1:]), "river edges of every width class")
    named = check_bridge_names(document, rivers, bridges)
    return cells, rivers, [
        f"world.json: {os.path.getsize(os.path.join(out, 'world.json'))} bytes",
        f"land/water agreement with GSHHG full resolution at cell centres: {100 * agree:.3f} %",
        f"river edges by width class 1/2/3: {classes[1]}/{classes[2]}/{classes[3]}",
        f"bridged edges: {int(sum(((bridges >> bit) & 1).sum() for bit in range(3)))}, named: {named}",
    ]


def has_bit(codes, row, col, bit):
    return (int(codes[row, col]) >> bit) & 1 == 1


def check_bridge_names(document, rivers, bridges):
    seen = set()
    for entry in document.get("bridge_names", []):
        expect(isinstance(entry, list) and len(entry) == 5, "bridge name entry of five elements")
        key = canonical_key(*entry[:4])
        row, col, bit = side_bits(key)
        expect(has_bit(rivers, row, col, bit) and has_bit(bridges, row, col, bit), "bridge name without bridge")
        expect(entry[4] and all(isinstance(n, str) and n and n.isascii() for n in entry[4]), "empty bridge name")
        expect(key not in seen, "bridge edge named twice")
        seen.add(key)
    return len(seen)


def river_names(out, rivers):
    document = load(out, "river-names.json")
    expect(document["schema_version"] == 1 and document["width"] == WIDTH
           and document["height"] == HEIGHT, "river-names.json header")
    names = document["names"]
    expect(all(isinstance(n, str) and n.isascii() and "?" not in n for n in names), "river names in ASCII")
    seen = set()
    for entry in document["edges"]:
        expect(len(entry) == 5 and all(isinstance(v, int) for v in entry), "river name entry of five integers")
        key = canonical_key(*entry[:4])
        row, col, bit = side_bits(key)
        expect(has_bit(rivers, row, col, bit), "river name on a side without river")
        expect(0 <= entry[4] < len(names) and names[entry[4]], "river name index")
        expect(key not in seen, "river edge named twice")
        seen.add(key)
    return [f"river-names.json: {len(names)} names on {len(seen)} edges"]


def run(out, levels):
    cells, rivers, lines = world(out, levels)
    lines += river_names(out, rivers)
    return "\n".join(lines) + "\n"
