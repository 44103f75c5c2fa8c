/*
 * Checks that AdjacentCells yields the same cells as Map::adjacent, in the same order and with the
 * same repeats, for every cell of several small maps.
 */
#include "ArmyAdjacent.h"
#include "ArmyTestSupport.h"

#include <gtest/gtest.h>

namespace kelmar {
namespace {

TEST(AdjacentCells, ListsWhatTheMapListsInItsOrder)
{
    // The narrow wrapping maps matter most: at width 1 a step sideways leads back to the same
    // cell, and at width 2 left and right lead to one cell.
    const struct {
        int width;
        int height;
        test::MapKind kind;
    } maps[] = {
        {1, 3, test::MapKind::Wrapping}, {2, 4, test::MapKind::Wrapping}, {3, 3, test::MapKind::Wrapping},
        {7, 5, test::MapKind::Wrapping}, {1, 3, test::MapKind::Operational}, {6, 5, test::MapKind::Operational},
        {5, 4, test::MapKind::Axial},
    };
    for (const auto& m : maps) {
        const Map map = test::mapFromRows(std::vector<std::string>(m.height, std::string(m.width, 'p')), {}, m.kind);
        for (int r = 0; r < map.height(); ++r) {
            for (int c = 0; c < map.width(); ++c) {
                const Hex cell = map.hexAt(c, r);
                const AdjacentCells cells(map, cell);
                EXPECT_EQ(std::vector<Hex>(cells.begin(), cells.end()), map.adjacent(cell))
                    << m.width << "x" << m.height << " at " << cell.q << "," << cell.r;
            }
        }
    }
}

}  // namespace
}  // namespace kelmar
