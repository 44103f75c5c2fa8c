"""SOURCES.md and LICENSES.json: which licence each data file carries, what it asks, and the sources
with the versions this build actually used."""
import json
import os

from . import licences
from .licences import FILES, LICENCE_URLS, ORIGINS, PROGRAM_LICENCE, TERMS

HEADER = f"""# Sources and licences of the built-in world

The program Kelmar is free software under {PROGRAM_LICENCE} (COPYING). The files of this data
directory are made by its pipeline tools/worldgen from the open data below, and each carries the
licences of the sources it is made from. Kelmar's own tables, operation and artwork are under
{PROGRAM_LICENCE}; where they go into a file together with others' data, the project offers its
share under that file's licences as well, so that it adds no copyleft of its own. The sources are
pinned by the SHA-256 of the files the pipeline reads; the versions are those this build used.
LICENSES.json holds the same in machine-readable form.
"""


def records(used, packages):
    """Origin key -> what LICENSES.json says of it; used: Debian packages as read, packages: npm packages."""
    versions = {u.package: {"version": u.version, "sha256": u.sha256} for u in used}
    versions.update({f"npm {p.name}": {"version": p.version, "sha1": p.sha1} for p in packages})
    result = {}
    for origin in ORIGINS:
        entry = {"data": origin.what, "licence": origin.licence, "licence_url": LICENCE_URLS[origin.licence],
                 "attribution": origin.attribution, "home": origin.home}
        if origin.package:
            entry["package"] = origin.package
            entry.update(versions[origin.package])
        if origin.unclear:
            entry["unclear"] = origin.unclear
        result[origin.key] = entry
    return result


def file_records():
    return {name: {"licence": licences.expression(name), "sources": list(keys),
                   "terms": [f"{l}: {TERMS[l]}" for l in licences.licences_of(name)],
                   "unclear": licences.unclear(name)}
            for name, keys in FILES.items()}


def write(out, used, packages, notices):
    """used: sources.Used of every Debian package; packages: npm.Package; notices: npm name -> folder."""
    origins = records(used, packages)
    files = file_records()
    tools = [u for u in used if u.package not in {o.package for o in ORIGINS}]
    with open(os.path.join(out, "LICENSES.json"), "w") as text:
        json.dump({"schema_version": 1, "program": PROGRAM_LICENCE, "files": files, "sources": origins,
                   "tools": [{"package": u.package, "version": u.version, "sha256": u.sha256} for u in tools]},
                  text, indent=1)
        text.write("\n")
    with open(os.path.join(out, "SOURCES.md"), "w") as text:
        text.write(markdown(files, origins, tools, notices))


def markdown(files, origins, tools, notices):
    lines = [HEADER, "\n## Files\n\n| File | Licence | Made from |\n|---|---|---|\n"]
    for name, entry in files.items():
        lines.append(f"| {name} | {entry['licence']} | {', '.join(entry['sources'])} |\n")
    lines.append("\n## What the licences ask\n\n")
    for licence, terms in TERMS.items():
        lines.append(f"- {licence}: {terms}.\n")
    lines.append("\n## Sources\n\n| Source | Data | Package | Version used | Licence |\n|---|---|---|---|---|\n")
    for key, entry in origins.items():
        lines.append(f"| {key} | {entry['data']} | {entry.get('package', '-')} | {entry.get('version', '-')} "
                     f"| {entry['licence']} |\n")
    lines.append("\nBuilt with " + ", ".join(f"{u.package} {u.version}" for u in tools) + ".\n")
    lines.append("\n## Attribution\n\n")
    for key, entry in origins.items():
        where = ", ".join(filter(None, (entry["home"], entry["licence"], entry["licence_url"])))
        lines.append(f"- {key}: {entry['attribution']} ({where})\n")
    for origin in ORIGINS:
        if origin.licence == "ODbL-1.0":
            lines.append(f"\nContains information from {origin.attribution} ({origin.home}), which is made "
                         f"available here under the Open Database License (ODbL), {LICENCE_URLS['ODbL-1.0']}.\n")
    lines.append("\n## Unclear terms\n\n")
    for origin in ORIGINS:
        if origin.unclear:
            lines.append(f"- {origin.key}, {origin.what}: {origin.unclear}\n")
    for name in files:
        if licences.combination(name):
            lines.append(f"- {name} {licences.combination(name)}\n")
    lines.append("\n## Notices\n")
    for origin in ORIGINS:
        if origin.notice:
            with open(os.path.join(notices[origin.package], origin.notice)) as notice:
                lines.append(f"\n### {origin.package}\n\n```\n{notice.read().strip()}\n```\n")
    return "".join(lines)
