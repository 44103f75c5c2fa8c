"""Terrain shares of boxes and countries, by area of the fields, and the bounds that fail the build."""
import unittest
from unittest import mock

import numpy as np

from worldgen import terrainchecks
from worldgen.grid import HEIGHT, WIDTH, cell_of
from worldgen.terrain import DESERT, FARMLAND, FOREST, WATER

# A square country of one by one degree at 10-11 E, 50-51 N, its west half forest.
COUNTRY = {"id": "TST", "polygons": [[[[10, 50], [11, 50], [11, 51], [10, 51], [10, 50]]]]}


def world():
    cells = np.full((HEIGHT, WIDTH), DESERT, dtype=np.uint8)
    cells[:, :WIDTH // 4] = WATER
    (north, south), (west, middle) = cell_of(10, [51, 50])[0], cell_of([10, 10.5], 50)[1]
    cells[north:south + 1, west:middle] = FOREST
    return cells


class TerrainChecks(unittest.TestCase):
    def test_shares_of_boxes_and_countries_are_reported_with_their_published_figure(self):
        regions = (("Land", (-180, 180, -90, 90), DESERT, 100, 99, 100),
                   ("Testland", ("TST",), FOREST, 50, 45, 55),
                   ("Testland West", ("TST", (-180, 10.5, -90, 90)), (FOREST, FARMLAND), 100, 95, 100))
        with mock.patch.object(terrainchecks, "REGIONS", regions):
            lines = terrainchecks.shares(world(), [COUNTRY])
        self.assertRegex(lines[0], r"^terrain Land: d (99\.\d|100\.0) % \(real about 100 %, reviewed 99 to 100 %\)$")
        share = float(lines[1].split()[3])
        self.assertAlmostEqual(share, 50, delta=3)
        self.assertRegex(lines[2], r"^terrain Testland West: fa (9[5-9]|100)\.\d %")

    def test_a_share_outside_its_bounds_fails_naming_the_region(self):
        regions = (("Testland", ("TST",), FOREST, 90, 80, 100),)
        with mock.patch.object(terrainchecks, "REGIONS", regions):
            with self.assertRaisesRegex(terrainchecks.TerrainCheckError, r"terrain Testland: f \d+\.\d %"):
                terrainchecks.shares(world(), [COUNTRY])


if __name__ == "__main__":
    unittest.main()
