"""The political layers: countries, flags, cities with urban areas, water territories."""
import os

from . import countries, flags, politicalsources
from .progress import Stage


def build(cache, out, cells, levels):
    stage = Stage("political sources")
    paths = politicalsources.PoliticalPaths(cache, stage)
    stage.done()

    stage = Stage("countries and flags")
    entries, areas, codes = countries.build(paths)
    countries.write(os.path.join(out, "countries.json"), entries, areas)
    drawn = flags.write(out, paths.flags, codes)
    stage.done(f"{len(entries)} countries, {len(areas)} areas, {drawn} flags")

    with open(os.path.join(out, "SOURCES.md"), "a") as text:
        text.write("\nPolitical layers (country statuses, claims and German names are the project's own "
                   "reviewed tables):\n\n| Data | Package | Version | Licence |\n|---|---|---|---|\n")
        for row in politicalsources.attributions():
            text.write("| " + " | ".join(row) + " |\n")
