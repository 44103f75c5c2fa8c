"""The political layers: countries, flags, cities with urban areas, water territories."""
import os

from . import cities, countries, flags, politicalsources, territories, urban
from .progress import Stage


def build(cache, out, cells):
    stage = Stage("political sources")
    paths = politicalsources.PoliticalPaths(cache, stage)
    stage.done()

    places = cities.read(paths.cities, paths.german_names)
    stage = Stage("countries and flags")
    entries, areas, codes = countries.build(paths, cities.capitals(places))
    countries.write(os.path.join(out, "countries.json"), entries, areas)
    drawn = flags.write(out, paths.flags, codes)
    stage.done(f"{len(entries)} countries, {len(areas)} areas, {drawn} flags")

    stage = Stage("cities and urban areas")
    listed = cities.listed(places)
    centres, fields = urban.build(cells, places)
    urban.write(os.path.join(out, "urban.json"), centres, fields)
    cities.write(out, listed)
    stage.done(f"{len(listed)} cities, {len(centres)} urban centres, {len(fields)} built-up fields")

    stage = Stage("water territories")
    land = territories.owners(territories.country_features(entries))
    table = countries.load_table()
    sea = territories.owners(territories.maritime_features(paths.maritime, entries, table["maritime_aliases"],
                                                           table["maritime_excluded"]))
    territories.write(os.path.join(out, "water-territories.json"), entries,
                      territories.build(cells, land, sea))
    stage.done()

