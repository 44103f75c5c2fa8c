"""Measures seas.json: reviewed sample points away from the seeds, and each local water body's area
against its reference area in the sea table."""
import numpy as np

from . import seatable, sphere
from .grid import HEIGHT, WIDTH, cell_of

# (longitude, latitude, the body an atlas names there), none of them a seed point.
SAMPLES = (
    (-40, 35, "Atlantischer Ozean"), (-25, 45, "Atlantischer Ozean"), (-50, 20, "Atlantischer Ozean"),
    (-10, 0, "Atlantischer Ozean"), (-30, -25, "Atlantischer Ozean"), (-20, 60, "Atlantischer Ozean"),
    (-65, 35, "Atlantischer Ozean"), (-5, -40, "Atlantischer Ozean"), (-38, -20, "Atlantischer Ozean"),
    (-117, 27, "Pazifischer Ozean"), (-112, 20, "Pazifischer Ozean"), (-160, 20, "Pazifischer Ozean"),
    (-130, -10, "Pazifischer Ozean"), (-100, -30, "Pazifischer Ozean"), (155, 15, "Pazifischer Ozean"),
    (-170, -15, "Pazifischer Ozean"), (-80, -30, "Pazifischer Ozean"), (-125, 40, "Pazifischer Ozean"),
    (165, 50, "Pazifischer Ozean"), (-140, -30, "Pazifischer Ozean"),
    (70, -20, "Indischer Ozean"), (90, -10, "Indischer Ozean"), (60, -40, "Indischer Ozean"),
    (105, -15, "Indischer Ozean"), (50, -45, "Indischer Ozean"), (85, -45, "Indischer Ozean"),
    (65, -5, "Indischer Ozean"),
    (0, 85, "Arktischer Ozean"), (150, 85, "Arktischer Ozean"), (-60, 86, "Arktischer Ozean"),
    (30, -65, "Suedlicher Ozean"), (120, -62, "Suedlicher Ozean"), (-80, -65, "Suedlicher Ozean"),
    (170, -65, "Suedlicher Ozean"),
    (4, 55, "Nordsee"), (0, 57, "Nordsee"), (6, 57, "Nordsee"), (2.5, 51.6, "Nordsee"),
    (17, 57.5, "Ostsee"), (20, 55.5, "Ostsee"), (14, 54.7, "Ostsee"),
    (5, 37.5, "Mittelmeer"), (20, 33, "Mittelmeer"), (32, 33, "Mittelmeer"), (25, 34, "Mittelmeer"),
    (3, 38.5, "Mittelmeer"),
    (16.2, 42.6, "Adria"), (14, 44.2, "Adria"), (24.5, 39.2, "Aegaeis"), (25.5, 36.2, "Aegaeis"),
    (19.5, 37.2, "Ionisches Meer"), (11.5, 40.5, "Tyrrhenisches Meer"), (13, 39, "Tyrrhenisches Meer"),
    (2, 40.5, "Balearenmeer"), (-4.5, 35.8, "Alboranmeer"),
    (36.5, 42.0, "Schwarzes Meer"), (30.5, 42.5, "Schwarzes Meer"), (37.2, 46.4, "Asowsches Meer"),
    (28.6, 40.7, "Marmarameer"),
    (37, 22, "Rotes Meer"), (40, 17, "Rotes Meer"), (34.5, 27, "Rotes Meer"),
    (60, 12, "Arabisches Meer"), (70, 12, "Arabisches Meer"), (66, 22, "Arabisches Meer"),
    (96.5, 8.5, "Andamanensee"), (111.5, 11, "Suedchinesisches Meer"), (117, 14, "Suedchinesisches Meer"),
    (124, 27.5, "Ostchinesisches Meer"), (127, 31, "Ostchinesisches Meer"),
    (122.5, 34.5, "Gelbes Meer"), (124.5, 37, "Gelbes Meer"),
    (133, 39, "Japanisches Meer"), (136, 42, "Japanisches Meer"),
    (148, 47, "Ochotskisches Meer"), (145, 57, "Ochotskisches Meer"),
    (-175, 56, "Beringmeer"), (178, 59, "Beringmeer"),
    (137, 14, "Philippinensee"), (129, 21, "Philippinensee"),
    (154, -20, "Korallenmeer"), (155, -40, "Tasmansee"), (163, -35, "Tasmansee"),
    (138, -10, "Arafurasee"), (128.5, -12.5, "Timorsee"), (114, -5, "Javasee"), (108.5, -4.5, "Javasee"),
    (123.5, 3.5, "Celebessee"), (129, -6, "Bandasee"), (121, 9.5, "Sulusee"),
    (-72, 13.5, "Karibisches Meer"), (-80, 12, "Karibisches Meer"), (-65, 15.5, "Karibisches Meer"),
    (-50, 55, "Labradorsee"), (-56, 56, "Labradorsee"),
    (5, 66, "Europaeisches Nordmeer"), (-5, 68, "Europaeisches Nordmeer"), (0, 64, "Europaeisches Nordmeer"),
    (-3, 73.5, "Groenlandsee"), (45, 70.5, "Barentssee"), (48, 72, "Barentssee"),
    (39.5, 66, "Weisses Meer"), (80, 76, "Karasee"), (130, 76, "Laptewsee"), (118, 77, "Laptewsee"),
    (155, 72, "Ostsibirische See"), (-167, 71, "Tschuktschensee"), (-145, 71.5, "Beaufortsee"),
    (-135, 72, "Beaufortsee"), (-6.5, 51.2, "Keltische See"), (-5.4, 53.4, "Irische See"),
    (175, -75, "Rossmeer"), (-35, -72, "Weddellmeer"),
    (-4, 49.9, "Aermelkanal"), (11.2, 57.4, "Kattegat"), (10, 58.0, "Skagerrak"), (12.8, 55.65, "Oeresund"),
    (99.5, 4.8, "Strasse von Malakka"), (40, -22, "Strasse von Mosambik"), (42.5, -15, "Strasse von Mosambik"),
    (-57, 64, "Davisstrasse"), (-56, 67, "Davisstrasse"), (-67, -57.5, "Drakestrasse"),
    (147, -39.5, "Bass-Strasse"), (120, 24.8, "Taiwanstrasse"), (128.8, 34.8, "Koreastrasse"),
    (-3, 46.5, "Golf von Biskaya"), (-6, 44.2, "Golf von Biskaya"), (23, 65, "Bottnischer Meerbusen"),
    (27.5, 59.9, "Finnischer Meerbusen"), (23.8, 57.8, "Rigaer Meerbusen"),
    (52, 26.8, "Persischer Golf"), (49, 29.5, "Persischer Golf"), (59.5, 24, "Golf von Oman"),
    (50, 12.5, "Golf von Aden"), (45.5, 12.3, "Golf von Aden"), (34.9, 29.3, "Golf von Akaba"),
    (6, 1, "Golf von Guinea"), (-3, 4, "Golf von Guinea"), (100.5, 12.5, "Golf von Thailand"),
    (102.5, 8.5, "Golf von Thailand"), (-113, 30, "Golf von Kalifornien"), (-108.5, 24.5, "Golf von Kalifornien"),
    (-86, 27, "Golf von Mexiko"), (-93, 20.5, "Golf von Mexiko"), (-140, 58.5, "Golf von Alaska"),
    (-150, 57, "Golf von Alaska"), (-64, 48, "Sankt-Lorenz-Golf"), (138, -12.5, "Golf von Carpentaria"),
    (91, 17, "Golf von Bengalen"), (84, 13, "Golf von Bengalen"), (-90, 60, "Hudsonbucht"),
    (-83, 57, "Hudsonbucht"), (-70, 75, "Baffinbucht"), (-65, 71, "Baffinbucht"),
    (128, -35.5, "Grosse Australische Bucht"), (135, -36.5, "Grosse Australische Bucht"),
    (140, -40, "Grosse Australische Bucht"),
)
# A local water body may differ from its reference area by this factor either way.
AREA_FACTOR = 1.5


def raster(seas):
    labels = np.zeros((HEIGHT, WIDTH), dtype=np.int16)
    names = [""]
    for number, area in enumerate(seas["areas"], start=1):
        names.append(area["name"])
        for row, start, count in area.get("hex_spans", []):
            labels[row, start:start + count] = number
    return labels, names


def samples(labels, names):
    wrong = []
    for lon, lat, expected in SAMPLES:
        found = names[labels[cell_of(lon, lat)]] or "kein Meer"
        if found != expected:
            wrong.append(f"{lon} {lat}: {found}, expected {expected}")
    return wrong


def areas(labels, names):
    """(name, measured km^2, reference km^2) of every body with a reference area."""
    per_row = sphere.row_areas()
    counts = np.zeros((len(names), HEIGHT))
    for row in range(HEIGHT):
        counts[:, row] = np.bincount(labels[row], minlength=len(names))
    measured = counts @ per_row
    index = {name: k for k, name in enumerate(names)}
    return [(name, float(measured[index[name]]), seatable.REFERENCE_AREAS[ident])
            for ident, name, _, _ in seatable.AREAS if ident in seatable.REFERENCE_AREAS]


def report(seas):
    labels, names = raster(seas)
    wrong = samples(labels, names)
    sized = areas(labels, names)
    outside = [(n, m, r) for n, m, r in sized if not 1 / AREA_FACTOR <= m / r <= AREA_FACTOR]
    lines = [f"sea sample points named correctly: {len(SAMPLES) - len(wrong)} of {len(SAMPLES)}"]
    lines += [f"  wrong: {text}" for text in wrong]
    lines.append(f"local water bodies within {AREA_FACTOR} times their reference area: "
                 f"{len(sized) - len(outside)} of {len(sized)}")
    lines += [f"  {n}: {m:,.0f} km2 for {r:,} km2 ({m / r:.2f} times)" for n, m, r in sized]
    return lines, wrong, outside
