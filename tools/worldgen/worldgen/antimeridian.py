"""Rings that cross longitude 180 cut into pieces within -180 to 180: the program reads polygons
as plane figures, so a ring jumping from 179.9 to -179.9 would otherwise span the whole world."""
import numpy as np


def split(polygon):
    """One polygon (outer ring, holes) -> polygons none of which crosses the date line."""
    if not any(_jumps(ring).any() for ring in polygon):
        return [polygon]
    outers = _pieces(polygon[0])
    holes = [piece for ring in polygon[1:] for piece in _pieces(ring)]
    result = []
    for outer in outers:
        low, high = outer.min(axis=0), outer.max(axis=0)
        inner = [h for h in holes if (h[0] >= low).all() and (h[0] <= high).all()]
        result.append([outer] + inner)
    return result


def _jumps(ring):
    return np.abs(np.diff(ring[:, 0])) > 180.0


def _pieces(ring):
    steps = np.diff(ring[:, 0])
    turns = np.concatenate(([0.0], np.cumsum(np.where(steps > 180.0, -360.0, np.where(steps < -180.0, 360.0, 0.0)))))
    unwrapped = np.column_stack((ring[:, 0] + turns, ring[:, 1]))
    if abs(unwrapped[-1, 0] - unwrapped[0, 0]) > 180.0:
        # A ring around a pole (Antarctica) is closed along the pole.
        pole = -90.0 if unwrapped[:, 1].mean() < 0 else 90.0
        unwrapped = np.vstack((unwrapped, [[unwrapped[-1, 0], pole], [unwrapped[0, 0], pole]], unwrapped[:1]))
    pieces = []
    for shift in (-720.0, -360.0, 0.0, 360.0, 720.0):
        moved = unwrapped + [shift, 0.0]
        if moved[:, 0].max() <= -180.0 or moved[:, 0].min() >= 180.0:
            continue
        clipped = _clip(_clip(moved, 180.0, True), -180.0, False)
        if len(clipped) >= 4:
            pieces.append(clipped)
    return pieces


def _clip(ring, x, keep_below):
    """Sutherland-Hodgman against the line longitude = x; the result is closed again."""
    inside = ring[:, 0] <= x if keep_below else ring[:, 0] >= x
    out = []
    for i in range(len(ring) - 1):
        a, b = ring[i], ring[i + 1]
        if inside[i]:
            out.append(a)
        if inside[i] != inside[i + 1]:
            t = (x - a[0]) / (b[0] - a[0])
            out.append(np.array([x, a[1] + t * (b[1] - a[1])]))
    if not out:
        return np.zeros((0, 2))
    out.append(out[0])
    return np.array(out)
