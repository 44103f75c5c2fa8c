"""Neighbourhood on the odd-r map in (row, column) form: the cells around a side, connected regions."""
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


def label(mask):
    """Regions of the mask connected across cell sides (wrapping east-west), numbered from 1."""
    labels, count = ndimage.label(mask)
    parent = np.arange(count + 1)

    def find(x):
        while parent[x] != x:
            parent[x] = parent[parent[x]]
            x = parent[x]
        return x

    # 4-connectivity misses one diagonal per row pair, and the seam.
    even, odd = labels[0:-1:2], labels[1::2]
    pairs = [(even[:, 1:], odd[:len(even), :-1]), (even[:, :1], odd[:len(even), -1:]),
             (odd[:len(labels[2::2])], labels[2::2][:, np.r_[1:WIDTH, 0]]),
             (labels[:, :1], labels[:, -1:])]
    for first, second in pairs:
        both = (first > 0) & (second > 0)
        for x, y in set(zip(first[both].tolist(), second[both].tolist())):
            rx, ry = find(x), find(y)
            if rx != ry:
                parent[max(rx, ry)] = min(rx, ry)
    roots = np.array([find(x) for x in range(count + 1)])
    _, dense = np.unique(roots, return_inverse=True)
    return dense[labels].astype(np.int32)
