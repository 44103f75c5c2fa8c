"""SOURCES.md: licence and attribution of every source that went into the data."""
from .sources import INSTALLED, INSTALLED_LICENCE, SOURCES

HEADER = """# Sources of the built-in world

Built by tools/worldgen from these pinned Debian packages. Every source is openly licensed.

| Data | Debian package | Version | Licence |
|---|---|---|---|
"""


def write(path):
    lines = [HEADER]
    what, licence = INSTALLED_LICENCE
    lines.append(f"| {what} | {INSTALLED[1][0]} | {INSTALLED[1][1]} | {licence} |\n")
    for source in SOURCES:
        lines.append(f"| {source.attribution} | {source.package} | {source.version} | {source.licence} |\n")
    lines.append("\nGerman names of seas, lakes, rivers and bridges are the project's own reviewed tables.\n")
    with open(path, "w") as out:
        out.writelines(lines)
