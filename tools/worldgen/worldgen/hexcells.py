"""Neighbourhood on the odd-r map in (row, column) form: the cells around a side, connected regions, and
chains of river sides."""
import collections

import numpy as np
from scipy import ndimage

from .grid import HEIGHT, WIDTH


def neighbours(cell):
    row, col = cell
    shift = row & 1
    around = [(row, col - 1), (row, col + 1)]
    for other in (row - 1, row + 1):
        if 0 <= other < HEIGHT:
            around += [(other, col + shift - 1), (other, col + shift)]
    return [(r, c % WIDTH) for r, c in around]


def side_corners(a, b):
    """The two corners of the side a-b, each as the sorted triple of cells that meet there."""
    common = set(neighbours(a)) & set(neighbours(b))
    return [tuple(sorted((a, b, c))) for c in sorted(common)]


class Union:
    """Disjoint sets of any hashable items."""

    def __init__(self):
        self.parent = {}

    def find(self, x):
        parent = self.parent
        parent.setdefault(x, x)
        root = x
        while parent[root] != root:
            root = parent[root]
        while parent[x] != root:
            parent[x], x = root, parent[x]
        return root

    def join(self, x, y):
        rx, ry = self.find(x), self.find(y)
        if rx != ry:
            self.parent[rx] = ry


def chains(sides, inland):
    """The sides grouped into chains: sides meeting at a corner, or touching one inland water region
    (a river crossing a lake stays one chain). Returns the union and each side's two corners."""
    union = Union()
    corners_of = []
    for a, b in sides:
        corners = side_corners(a, b)
        corners_of.append(corners)
        union.join(corners[0], corners[1])
        for corner in corners:
            for cell in corner:
                if inland[cell]:
                    union.join(corner, ("inland", int(inland[cell])))
    return union, corners_of


def pieces(sides, inland):
    """The sides split into their chains, largest first."""
    union, corners_of = chains(sides, inland)
    grouped = collections.defaultdict(list)
    for side, corners in zip(sides, corners_of):
        grouped[union.find(corners[0])].append(side)
    return sorted(grouped.values(), key=len, reverse=True)


def label(mask):
    """Regions of the mask connected across cell sides (wrapping east-west), numbered from 1."""
    labels, count = ndimage.label(mask)
    union = Union()
    # 4-connectivity misses one diagonal per row pair, and the seam.
    even, odd = labels[0:-1:2], labels[1::2]
    pairs = [(even[:, 1:], odd[:len(even), :-1]), (even[:, :1], odd[:len(even), -1:]),
             (odd[:len(labels[2::2])], labels[2::2][:, np.r_[1:WIDTH, 0]]),
             (labels[:, :1], labels[:, -1:])]
    for first, second in pairs:
        both = (first > 0) & (second > 0)
        for x, y in set(zip(first[both].tolist(), second[both].tolist())):
            union.join(x, y)
    roots = np.array([union.find(x) for x in range(count + 1)])
    _, dense = np.unique(roots, return_inverse=True)
    return dense[labels].astype(np.int32)
