"""Hex corners as the vertices rivers run through; each step between two corners is one cell side.

A corner is (q, r, 0) for the top corner of cell (q, r) or (q, r, 1) for its bottom corner:
every corner of a pointy-top grid is exactly one of these.
"""
import math

from .grid import STEP

SQRT3 = 1.7320508075688772


def world_point(lon, lat):
    """Map world units of the file map; longitude is not wrapped so lines stay continuous."""
    return SQRT3 * (lon + 180.0) / STEP, 1.5 * ((90.0 - lat) / STEP - 0.5)


def hex_of(x, y):
    """The reader's cube rounding (halves away from zero)."""
    q = 0.5773502691896257 * x - y / 3
    r = 0.6666666666666666 * y
    s = -q - r
    rq, rr, rs = _round(q), _round(r), _round(s)
    dq, dr, ds = abs(rq - q), abs(rr - r), abs(rs - s)
    if dq > dr and dq > ds:
        rq = -rr - rs
    elif dr > ds:
        rr = -rq - rs
    return int(rq), int(rr)


def _round(v):
    return math.floor(v + 0.5) if v >= 0 else -math.floor(-v + 0.5)


def position(corner):
    q, r, bottom = corner
    return SQRT3 * (q + r / 2), 1.5 * r + (1.0 if bottom else -1.0)


def nearest_corner(x, y):
    q, r = hex_of(x, y)
    candidates = ((q, r, 0), (q, r, 1), (q + 1, r - 1, 1), (q, r - 1, 1), (q, r + 1, 0), (q - 1, r + 1, 0))
    return min(candidates, key=lambda c: _distance2(position(c), x, y))


def steps(corner):
    """The three neighbouring corners, each with the two cells whose shared side joins them."""
    q, r, bottom = corner
    if not bottom:
        return (((q + 1, r - 1, 1), ((q, r), (q + 1, r - 1))),
                ((q, r - 1, 1), ((q, r), (q, r - 1))),
                ((q + 1, r - 2, 1), ((q, r - 1), (q + 1, r - 1))))
    return (((q - 1, r + 1, 0), ((q, r), (q - 1, r + 1))),
            ((q, r + 1, 0), ((q, r), (q, r + 1))),
            ((q - 1, r + 2, 0), ((q - 1, r + 1), (q, r + 1))))


def walk(start, goal):
    """Cell-side pairs of a shortest corner path from start to goal (greedy on the honeycomb)."""
    sides = []
    here = start
    gx, gy = position(goal)
    for _ in range(10000):
        if here == goal:
            return sides
        here, cells = min(steps(here), key=lambda s: _distance2(position(s[0]), gx, gy))
        sides.append(cells)
    raise ValueError(f"river walk from {start} to {goal} does not converge")


def _distance2(point, x, y):
    return (point[0] - x) ** 2 + (point[1] - y) ** 2
