"""Reads the written files back with the program's rules and measures them."""
import json
import os

import numpy as np

from . import lakechecks, landmask, riverchecks, runs, seachecks, terrainchecks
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


def world(out, levels, water_share, second_land):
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
    water = cells == WATER
    by_area = float(((water & (water_share >= 0.5)) | (~water & (water_share <= 0.5))).mean())
    expect(by_area >= 0.99, f"land and water agree with GSHHG's cell areas on only {100 * by_area:.2f} %")
    second = float(((cells != WATER) == second_land).mean())
    expect(all(classes[1:]), "river edges of every width class")
    named = check_bridge_names(document, rivers, bridges)
    return cells, rivers, [
        f"world.json: {os.path.getsize(os.path.join(out, 'world.json'))} bytes",
        f"land/water agreement with GSHHG full resolution at cell centres: {100 * agree:.3f} %",
        f"land/water agreement with GSHHG by cell area (majority of 4 samples): {100 * by_area:.3f} %",
        f"land/water agreement with Natural Earth 10 m land (second opinion): {100 * second:.3f} %",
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


def water_bodies(out, name, cells, levels):
    """The rules of the water body reader, and which cells the raster names."""
    document = load(out, name)
    expect(document["schema_version"] == 1, f"{name} schema")
    width, height = document.get("width", 0), document.get("height", 0)
    expect(0 <= width <= 8192 and 0 <= height <= 8192 and width * height <= 32000000, f"{name} raster size")
    claimed = np.zeros((HEIGHT, WIDTH), dtype=bool)

    def cover(spans, what):
        expect(width and height, f"{name}: {what} without raster")
        for span in spans:
            expect(len(span) == 3 and all(isinstance(v, int) for v in span), f"{name}: {what} span")
            row, start, count = span
            expect(0 <= row < height and 0 <= start < width and count >= 1 and start + count <= width,
                   f"{name}: {what} span {span} out of bounds")
            claimed[row, start:start + count] = True

    kinds = {}
    for area in document["areas"]:
        expect(isinstance(area["id"], str) and isinstance(area["name"], str) and area["name"].isascii()
               and area["name"], f"{name}: area id and name")
        for polygon in area["polygons"]:
            expect(len(polygon) >= 1, f"{name}: {area['name']}: empty polygon")
            for ring in polygon:
                expect(len(ring) >= 4, f"{name}: {area['name']}: ring of fewer than 4 points")
                for lon, lat in ring:
                    expect(np.isfinite(lon) and np.isfinite(lat) and abs(lon) <= 180 and abs(lat) <= 90,
                           f"{name}: {area['name']}: coordinate")
        cover(area.get("hex_spans", []), "area")
        kinds.setdefault(area["name"], area.get("kind", ""))
        expect(isinstance(area.get("detail", False), bool), f"{name}: detail flag")
    cover(document.get("water_hex_spans", []), "inland water")
    expect(not (claimed & (cells != WATER)).any(), f"{name}: a span covers land")
    return document, claimed, kinds


def run(out, levels, water_share, second_land, lake_source):
    """lake_source: the source's named lakes burnt onto the cells, and their names."""
    cells, rivers, lines = world(out, levels, water_share, second_land)
    lines += river_names(out, rivers)
    lines += terrainchecks.shares(cells, load(out, "countries.json")["countries"])
    seas, sea_cells, kinds = water_bodies(out, "seas.json", cells, levels)
    ocean = levels == landmask.OCEAN
    expect(not (ocean & ~sea_cells).any(), "an ocean cell belongs to no named water body")
    lines.append(f"seas.json: {len(seas['areas'])} areas, kinds "
                 + ", ".join(f"{k} {list(kinds.values()).count(k)}" for k in sorted(set(kinds.values()))))
    lakes, lake_cells, _ = water_bodies(out, "lakes.json", cells, levels)
    inland = landmask.is_water(levels) & ~ocean
    expect(not (inland & ~lake_cells).any(), "an inland water cell is in neither a lake nor the water spans")
    arms = sum(1 for a in lakes["areas"] if a.get("kind") == "river_arm")
    details = sum(1 for a in lakes["areas"] if a.get("detail"))
    lines.append(f"lakes.json: {len(lakes['areas'])} areas ({arms} river arms, {details} detail)")
    lines += measured_waters(out, lakes, seas, lake_source)
    for name in ("world.json", "river-names.json", "seas.json", "lakes.json"):
        lines.append(f"size of {name}: {os.path.getsize(os.path.join(out, name))} bytes")
    return "\n".join(lines) + "\n"


def measured_waters(out, lakes, seas, lake_source):
    """The rules of the rivers, seas and lakes as measured numbers."""
    river_lines, _ = riverchecks.report(load(out, "river-names.json"), lakes, seas)
    sea_lines, _, _ = seachecks.report(seas)
    lake_lines, _ = lakechecks.report(lakes, *lake_source)
    return river_lines + sea_lines + lake_lines
