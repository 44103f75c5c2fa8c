"""The whole pipeline: sources, land mask, terrain, rivers, waters, files, checks."""
import os

import numpy as np

from . import (bridges, checks, gshhgrivers, imagery, lakes, landmask, rasterize, relief, riverfile,
               rivers, seas, sourcesfile, terrain, waters, worldfile)
from . import political
from .grid import lon_lat
from .progress import Stage
from .sources import SOURCES, Paths, check_installed, fetch


def build(cache, out):
    stage = Stage("sources")
    check_installed()
    for source in SOURCES:
        fetch(cache, source, stage)
    paths = Paths(cache)
    stage.done()

    stage = Stage("land mask (GSHHG full resolution)")
    levels = landmask.gshhg_levels(out)
    water = landmask.is_water(levels)
    stage.done(f"{int((~water).sum())} land cells")

    cells = make_terrain(paths, water)

    stage = Stage("rivers (Natural Earth, GSHHG)")
    edges, wet = rivers.build(rasterize.open_layer(paths.rivers, "Natural Earth rivers"), cells, stage)
    gshhgrivers.add(edges, wet, cells, stage)
    named_bridges = bridges.place(edges, cells)
    bridged = rivers.bridges_in_cities(edges, cells) | set(named_bridges)
    stage.done(f"{len(edges)} edges, {len(bridged)} bridges, {len(named_bridges)} named")

    stage = Stage("lakes")
    lake_areas, inland_spans = lakes.build(levels, rasterize.open_layer(paths.lakes, "Natural Earth lakes"),
                                           wet, stage)
    stage.done(f"{len(lake_areas)} named areas")

    stage = Stage("seas")
    sea_areas, _ = seas.build(levels, stage)
    stage.done(f"{len(sea_areas)} named areas")

    stage = Stage("writing")
    waters.write(os.path.join(out, "lakes.json"), lake_areas, inland_spans)
    waters.write(os.path.join(out, "seas.json"), sea_areas)
    worldfile.write(os.path.join(out, "world.json"), cells, *rivers.rows(edges, bridged),
                    riverfile.bridge_name_entries(named_bridges))
    riverfile.write_names(os.path.join(out, "river-names.json"), edges)
    sourcesfile.write(os.path.join(out, "SOURCES.md"))
    stage.done()

    political_report = political.build(cache, out, cells)

    stage = Stage("checks")
    natural_earth_land = rasterize.burn(rasterize.open_layer(paths.land, "Natural Earth land")) > 0
    report = checks.run(out, levels, landmask.water_fraction(out), natural_earth_land)
    with open(os.path.join(out, "worldgen-checks.txt"), "w") as text:
        text.write(report + "".join(line + "\n" for line in political_report))
    stage.done()


def make_terrain(paths, water):
    """Terrain codes; the large rasters it needs are freed when it returns."""
    stage = Stage("relief, imagery, climate")
    lon, lat = lon_lat()
    climate = [imagery.climate(paths.climate, name)
               for name in ("precip-july", "precip-dec", "temp-july", "temp-dec")]
    features = terrain.Features(lon, lat, relief.metres(relief.grey_mosaic(paths.srtm)),
                                imagery.blue_marble(paths.bluemarble), *climate)
    stage.done()

    stage = Stage("urban areas")
    urban = rasterize.burn(rasterize.open_layer(paths.urban, "Natural Earth urban areas")) > 0
    stage.done(f"{int(urban.sum())} cells")

    stage = Stage("terrain")
    cells = terrain.classify(features, water, urban)
    counts = np.bincount(cells.ravel(), minlength=11)
    stage.done(" ".join(f"{terrain.LETTERS[k]}={counts[k]}" for k in range(11)))
    return cells
