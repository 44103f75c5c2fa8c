"""Measures lakes.json against the named lakes of the source: each keeps its own cells and name."""
import collections

import numpy as np

from .grid import HEIGHT, WIDTH

# A source lake needs this many cells on the map before it is measured.
MEASURED_CELLS = 12


def raster(lakes):
    labels = np.zeros((HEIGHT, WIDTH), dtype=np.int32)
    names = [""]
    for number, area in enumerate(lakes["areas"], start=1):
        names.append(area["name"])
        for row, start, count in area.get("hex_spans", []):
            block = labels[row, start:start + count]
            block[block == 0] = number
    return labels, names


def merged(lakes, source_index, source_names):
    """(source name, the name its cells carry) of every measured source lake named otherwise."""
    labels, names = raster(lakes)
    inside = (source_index > 0) & (labels > 0)
    pairs = collections.Counter(zip(source_index[inside].tolist(), labels[inside].tolist()))
    best, total = {}, collections.Counter()
    for (source, label), n in pairs.items():
        total[source] += n
        if n > best.get(source, (0, 0))[0]:
            best[source] = (n, label)
    measured = [source for source, n in total.items() if n >= MEASURED_CELLS]
    wrong = sorted((source_names[s], names[best[s][1]]) for s in measured
                   if names[best[s][1]] != source_names[s])
    return len(measured), wrong


def report(lakes, source_index, source_names):
    count, wrong = merged(lakes, source_index, source_names)
    lines = [f"named source lakes of {MEASURED_CELLS} cells or more under another lake's name: "
             f"{len(wrong)} of {count}"]
    lines += [f"  {own} lies in {other}" for own, other in wrong]
    return lines, wrong
