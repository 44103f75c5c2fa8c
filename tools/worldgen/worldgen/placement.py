"""The program's city placement: the field of a coordinate, the anchor of an urban centre and the
field of the regular game grid it lands on, as the C++ start-up computes them."""
import math

from .grid import HEIGHT, WIDTH
from .hexgeo import SQRT3, hex_of

PERIOD = WIDTH * SQRT3
# The regular grid: one column more than the world map, rows regular at latitude 48.2082.
GRID_WIDTH = min(WIDTH + 1, 8192)
SCALE_X = WIDTH / GRID_WIDTH
SCALE_Y = SCALE_X / ((1 / 0.666425773136049) / (HEIGHT * SQRT3 / WIDTH))
GRID_HEIGHT = math.ceil((HEIGHT - 1) / SCALE_Y) + 1


def _round_half_away(v):
    return math.floor(v + 0.5) if v >= 0 else -math.floor(-v + 0.5)


def field_of(lon, lat):
    """Row and column of Map::hexAtGeography on the world map."""
    row = min(max(int(HEIGHT * (90.0 - lat) / 180.0), 0), HEIGHT - 1)
    lam = math.fmod(lon + 180.0, 360.0)
    if lam < 0:
        lam += 360.0
    column = _round_half_away(WIDTH * lam / 360.0 - 0.5 * (row % 2))
    return row, column % WIDTH


def steps(a, b):
    """Hex distance of two (row, column) fields across the date line."""
    (ra, ca), (rb, cb) = a, b
    dr = ra - rb
    best = None
    for shift in (-WIDTH, 0, WIDTH):
        dq = (ca - ra // 2) - (cb + shift - rb // 2)
        d = (abs(dq) + abs(dr) + abs(dq + dr)) // 2
        best = d if best is None else min(best, d)
    return best


def score(field, lon, lat):
    """Squared world distance of a field from a coordinate, as the anchor search measures it."""
    row, column = field
    px, py = SQRT3 * (column + 0.5 * (row % 2)), 1.5 * row
    gx = (180.0 + lon) * SQRT3 * WIDTH / 360.0
    gy = (HEIGHT * (90.0 - lat) / 180.0 - 0.5) * 1.5
    dx = math.remainder(px - gx, PERIOD)
    return dx * dx + (py - gy) ** 2


def reach(centre_field, water):
    """How many fields away an anchor may lie: 4 from a centre in the water, else 2."""
    return 4 if water[centre_field] else 2


def anchor(fields, lon, lat, limit):
    """The admissible field nearest to the coordinate, ties to the smaller row-major key."""
    home = field_of(lon, lat)
    best = None
    for field in fields:
        if steps(field, home) > limit:
            continue
        key = (score(field, lon, lat), field[0] * WIDTH + field[1])
        if best is None or key < best[0]:
            best = (key, field)
    return best[1] if best else None


def game_field(field):
    """Key of the regular grid's field under a world-map field, or None off the grid."""
    row, column = field
    q = column - row // 2
    x, y = SQRT3 * (q + 0.5 * row) / SCALE_X, 1.5 * row / SCALE_Y
    gq, gr = hex_of(x, y)
    if not 0 <= gr < GRID_HEIGHT:
        return None
    return gr * GRID_WIDTH + (gq + gr // 2) % GRID_WIDTH
