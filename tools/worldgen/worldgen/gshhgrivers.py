"""The permanent major rivers of GSHHG, unnamed, where Natural Earth has no river: the density a player
expects between the named rivers."""
import numpy as np
from scipy import ndimage

from . import rivers
from .grid import HEIGHT, WIDTH, cell_of
from .gmtrun import gmt

CLASSES = ("-I1", "-I2")
# A GSHHG line mostly this close (in cells) to a named river is that river drawn twice.
NEAR = 2


def lines(classes=CLASSES):
    line = []
    for text in gmt("coast", "-R-180/180/-90/90", "-Df", *classes, "-M").splitlines():
        if text.startswith(">"):
            if len(line) > 1:
                yield line
            line = []
        else:
            lon, lat = text.split()
            line.append((float(lon), float(lat)))
    if len(line) > 1:
        yield line


def add(edges, wet, terrain, stage):
    named = np.zeros((HEIGHT, WIDTH), dtype=bool)
    for a, b in edges:
        named[a] = named[b] = True
    near = ndimage.binary_dilation(named, iterations=NEAR)
    before, kept = len(edges), 0
    for points in lines():
        lon, lat = np.array(points).T
        if near[cell_of(lon, lat)].mean() > 0.5:
            continue
        rivers.follow(edges, wet, points, 1, "", terrain)
        kept += 1
    stage.note(f"{kept} GSHHG lines, {len(edges) - before} unnamed edges")
