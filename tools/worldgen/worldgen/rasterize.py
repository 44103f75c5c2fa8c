"""Burns vector layers onto the cell centres."""
import numpy as np
from osgeo import gdal, ogr

from .grid import HEIGHT, STEP, WIDTH
from .sources import SourceError

gdal.UseExceptions()
gdal.SetConfigOption("SHAPE_RESTORE_SHX", "YES")


def open_layer(path, what):
    try:
        data = ogr.Open(path)
    except RuntimeError as error:
        raise SourceError(f"source file unreadable: {what} ({path}): {error}") from None
    if data is None or data.GetLayerCount() != 1:
        raise SourceError(f"source file unreadable: {what} ({path})")
    return data


def burn(data, attribute=None):
    """Cell raster (int32) of an open one-layer source: 1 inside, or the attribute's value.
    It is burnt on a half-cell grid so that odd rows sample their own centres."""
    layer = data.GetLayer()
    target = gdal.GetDriverByName("MEM").Create("", 2 * WIDTH, HEIGHT, 1, gdal.GDT_Int32)
    target.SetGeoTransform((-180.0 - STEP / 4, STEP / 2, 0.0, 90.0, 0.0, -STEP))
    if attribute:
        gdal.RasterizeLayer(target, [1], layer, options=[f"ATTRIBUTE={attribute}"])
    else:
        gdal.RasterizeLayer(target, [1], layer, burn_values=[1])
    fine = target.GetRasterBand(1).ReadAsArray()
    return cells(fine)


def cells(fine):
    rows = np.arange(HEIGHT)[:, None]
    return fine[rows, 2 * np.arange(WIDTH)[None, :] + (rows & 1)]
