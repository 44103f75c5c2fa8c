/*
 * Checks movement on small hand-drawn maps: what a step costs, which cells a unit can reach, how a
 * path is read back, and what a move changes. Rows of letters become a Map and JSON entries an
 * Army on it; reachable() then yields a range that holds a cost and a predecessor for each reached
 * cell. movementPath() follows those predecessors, while move() reports a result and updates the
 * unit. Coordinates are axial (q, r) with column = q + r / 2, so in rows 0 and 1 q equals the
 * column.
 */
#include "Army.h"
#include "ArmyTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelmar {
namespace {

using nlohmann::json;
using test::armyFrom;
using test::mapFromRows;
using test::unitEntry;

// Builds the C++ type directly, unlike test::tankType, which returns a JSON entry. The costs are
// indexed by Terrain, and -1 marks terrain that can't be entered.
UnitType tankType(int roadCost = 1)
{
    UnitType type;
    type.roadCost = roadCost;
    type.costs = {1, 2, 2, -1, 1, -1, 1, 3, 1, 2, 1};
    return type;
}

// A road replaces the terrain cost even when it is dearer: plain costs 1, but 3 with a road cost
// of 3. It opens neither mountain nor water; water needs the bridge flag too.
TEST(TerrainCost, FollowsTerrainRoadAndBridge)
{
    const struct {
        Tile tile;
        int roadCost;
        int expected;
    } cases[] = {
        {{Terrain::Plain, false, false}, 1, 1},
        {{Terrain::Wetland, false, false}, 1, 3},
        {{Terrain::Wetland, true, false}, 1, 1},
        {{Terrain::Plain, true, false}, 3, 3},
        {{Terrain::Mountain, true, false}, 1, -1},
        {{Terrain::Water, false, false}, 1, -1},
        {{Terrain::Water, true, false}, 1, -1},
        {{Terrain::Water, true, true}, 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Army::terrainCost(tankType(c.roadCost), c.tile), c.expected)
            << terrainId(c.tile.terrain) << " road " << c.tile.road << " bridge " << c.tile.bridge;
    // The cost table has eleven entries, 0 to 10, so 11 is the first value past its end.
    EXPECT_THROW(Army::terrainCost(tankType(), {static_cast<Terrain>(11), false, false}), std::out_of_range);
}

Army armyOn(const Map& map, json units, int movement = 6)
{
    return armyFrom(map, test::unitFile({test::tankType("panzer", movement)}, std::move(units)));
}

TEST(Reachable, SpendsTheMovementPointsOnEnteredCells)
{
    // Row 0: plain, forest, forest, plain, plain.
    const Map map = mapFromRows({"pffpp", "ppppp"});
    const Army army = armyOn(map, {unitEntry(1, 0, "panzer", {0, 0})}, 3);
    // With 3 points the forest at (1, 0) costs 2, and the next forest would bring the total to 4.
    // Along row 1 the plains add up to 1, 2 and 3, which reaches (2, 1) and leaves (3, 1) one
    // point short.
    const MovementRange range = army.reachable(map, 1);
    EXPECT_EQ(range.at({0, 0}).cost, 0);
    EXPECT_EQ(range.at({0, 0}).previous, (Hex{0, 0}));
    EXPECT_EQ(range.at({1, 0}).cost, 2);
    EXPECT_EQ(range.at({2, 1}).cost, 3);
    EXPECT_EQ(range.at({2, 1}).previous, (Hex{1, 1}));
    EXPECT_FALSE(range.contains({2, 0}));
    EXPECT_FALSE(range.contains({3, 1}));
    // An unknown unit id yields an empty range, without even a start cell, and no exception.
    EXPECT_TRUE(army.reachable(map, 9).empty());
}

TEST(Reachable, UnitsBlockTheirCellsForEitherSide)
{
    // A corridor of plain between mountains, closed by a friendly unit.
    const Map map = mapFromRows({"mmmmm", "ppppp", "mmmmm"});
    const Army army = armyOn(map, {unitEntry(1, 0, "panzer", {0, 1}), unitEntry(2, 0, "panzer", {2, 1}),
                                   unitEntry(3, 1, "panzer", {4, 1})});
    // Unit 1 keeps its own cell and (1, 1); its friend at (2, 1) can't be passed, although 6
    // points would reach further. Unit 2 is stopped the same way by the other side's unit at (4,
    // 1).
    const MovementRange range = army.reachable(map, 1);
    EXPECT_EQ(range.size(), 2u);
    EXPECT_TRUE(range.contains({1, 1}));
    const MovementRange middle = army.reachable(map, 2);
    EXPECT_TRUE(middle.contains({3, 1}));
    EXPECT_FALSE(middle.contains({4, 1}));
}

TEST(Reachable, RiversStopMovementUnlessBridgedOrInACity)
{
    // A river seals column 0 of both rows off from the rest.
    const std::vector<test::TestRiver> rivers = {{{0, 0}, {1, 0}}, {{0, 1}, {1, 0}}, {{0, 1}, {1, 1}}};
    const Map closed = mapFromRows({"ppp", "ppp"}, rivers);
    const Army army = armyOn(closed, {unitEntry(1, 0, "panzer", {0, 0})}, 6);
    const MovementRange range = army.reachable(closed, 1);
    EXPECT_EQ(range.size(), 2u);
    EXPECT_TRUE(range.contains({0, 1}));

    // The edge between (0, 1) and (1, 0) is left open here, so (1, 0) can also be reached by a
    // detour of cost 2. The predecessor (0, 0) proves that the bridge itself was crossed at cost
    // 1.
    const Map bridged = mapFromRows({"ppp", "ppp"}, {{{0, 0}, {1, 0}, true}, {{0, 1}, {1, 1}}});
    EXPECT_EQ(armyOn(bridged, {unitEntry(1, 0, "panzer", {0, 0})}).reachable(bridged, 1).at({1, 0}).previous,
              (Hex{0, 0}));

    // Both banks are city cells and the river has no bridge. Cost 1 shows the direct crossing,
    // since the way round through (0, 1) would cost 2.
    const Map city = mapFromRows({"ccp", "ppp"}, {{{0, 0}, {1, 0}}});
    EXPECT_EQ(armyOn(city, {unitEntry(1, 0, "panzer", {0, 0})}).reachable(city, 1).at({1, 0}).cost, 1);
}

TEST(Reachable, BridgeCellCarriesOverWaterAtTheRoadCost)
{
    const Map map = mapFromRows({"pWp", "www"});
    json type = test::tankType("panzer", 2);
    // With a road cost of 2 the bridge cell uses up both points. The plain behind it would need 3
    // in total, so it is missing for lack of points and not because of the water.
    type["road_cost"] = 2;
    const Army army = armyFrom(map, test::unitFile({type}, {unitEntry(1, 0, "panzer", {0, 0})}));
    const MovementRange range = army.reachable(map, 1);
    EXPECT_EQ(range.at({1, 0}).cost, 2);
    EXPECT_FALSE(range.contains({2, 0}));
    EXPECT_FALSE(range.contains({0, 1}));
}

TEST(Reachable, EqualCostsKeepThePredecessorPoppedFirst)
{
    // (3, 0) is two steps from (2, 2) through (2, 1) and through (3, 1); (2, 1) pops first.
    const Map map = mapFromRows({"ppppp", "ppppp", "ppppp"});
    const Army army = armyOn(map, {unitEntry(1, 0, "panzer", {2, 2})});
    const MovementRange range = army.reachable(map, 1);
    EXPECT_EQ(range.at({3, 0}).cost, 2);
    // Both middle cells have cost 1, and the queue orders equal costs by q, then r, so (2, 1)
    // comes before (3, 1). The later route only ties and must not replace the stored predecessor,
    // or displayed paths would change.
    EXPECT_EQ(range.at({3, 0}).previous, (Hex{2, 1}));
    EXPECT_EQ(movementPath(range, {2, 2}, {3, 0}), (std::vector<Hex>{{2, 2}, {2, 1}, {3, 0}}));
}

TEST(Reachable, CrossesTheSeamOfAWrappingMap)
{
    const Map map = mapFromRows({"pppppp", "pppppp"}, {}, test::MapKind::Wrapping);
    const Army army = armyOn(map, {unitEntry(1, 0, "panzer", {0, 0})}, 1);
    const MovementRange range = army.reachable(map, 1);
    EXPECT_TRUE(range.contains({5, 0}));
    // The start, its east and west neighbours and two cells in row 1 make five. West of column 0
    // lies column 5, so (5, 0) is one step away.
    EXPECT_EQ(range.size(), 5u);
}

TEST(MovementPath, RefusesMissingTargetsAndBrokenChains)
{
    // The range is filled by hand to include chains that a search wouldn't produce. (2, 0) names a
    // predecessor that isn't in the range, while (3, 0) and (4, 0) name each other, so a walk
    // without a loop check would never end.
    MovementRange range;
    range[{0, 0}] = {0, {0, 0}};
    range[{1, 0}] = {1, {0, 0}};
    range[{2, 0}] = {2, {5, 5}};
    range[{3, 0}] = {3, {4, 0}};
    range[{4, 0}] = {4, {3, 0}};
    EXPECT_EQ(movementPath(range, {0, 0}, {1, 0}), (std::vector<Hex>{{0, 0}, {1, 0}}));
    // The start is its own predecessor, so a path to it is that single cell and not an empty one.
    EXPECT_EQ(movementPath(range, {0, 0}, {0, 0}), (std::vector<Hex>{{0, 0}}));
    EXPECT_TRUE(movementPath(range, {0, 0}, {9, 9}).empty());
    EXPECT_TRUE(movementPath(range, {0, 0}, {2, 0}).empty());
    EXPECT_TRUE(movementPath(range, {0, 0}, {3, 0}).empty());
}

TEST(Move, ChecksInOrderAndChangesNothingWhenRefused)
{
    // Row 0 ends in a mountain; unit 2 stands next to unit 1.
    const Map map = mapFromRows({"pppppm", "pppppp"});
    Army army = armyOn(map, {unitEntry(1, 0, "panzer", {0, 0}), unitEntry(2, 1, "panzer", {1, 0})}, 2);
    // The order of the checks shows in the messages. A unit's own cell is occupied by itself, yet
    // it gets its own message, and an occupied cell is also unreachable but is reported as
    // occupied. The last two rows fail for different reasons: (5, 0) is a mountain, (4, 0) is too
    // far for 2 points.
    const struct {
        int id;
        Hex target;
        const char* message;
    } refusals[] = {
        {9, {0, 1}, "Einheit nicht gefunden"},
        {1, {6, 0}, "Ziel ausserhalb der Karte"},
        {1, {0, 0}, "Einheit steht bereits hier"},
        {1, {1, 0}, "Zielfeld ist belegt"},
        {1, {5, 0}, "Ziel nicht erreichbar"},
        {1, {4, 0}, "Ziel nicht erreichbar"},
    };
    // Declared by value, so this copy keeps the old state for the comparison after the loop.
    const std::vector<Unit> before = army.units();
    for (const auto& c : refusals) {
        const MoveResult result = army.move(map, c.id, c.target);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, c.message);
        EXPECT_TRUE(result.path.empty());
        EXPECT_EQ(result.cost, 0);
    }
    EXPECT_EQ(army.units()[0].position, before[0].position);
    EXPECT_EQ(army.units()[0].remaining, before[0].remaining);
    EXPECT_FALSE(army.units()[0].moved);
}

TEST(Move, MovesOncePerTurn)
{
    const Map map = mapFromRows({"pppppp", "pppppp"});
    Army army = armyOn(map, {unitEntry(1, 0, "panzer", {0, 0})}, 3);
    const MoveResult result = army.move(map, 1, {2, 0});
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.message, "Bewegung ausgefuehrt");
    EXPECT_EQ(result.path, (std::vector<Hex>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(result.cost, 2);
    const Unit& unit = army.units()[0];
    EXPECT_EQ(unit.position, (Hex{2, 0}));
    // Three points less the path cost of 2.
    EXPECT_EQ(unit.remaining, 1);
    EXPECT_TRUE(unit.moved);

    EXPECT_EQ(army.move(map, 1, {3, 0}).message, "Einheit wurde bereits bewegt");
    // The target is now the unit's own cell, so this also shows that the moved check comes before
    // the one for standing there already.
    EXPECT_EQ(army.move(map, 1, {2, 0}).message, "Einheit wurde bereits bewegt");
    // One point is left and would pay for a plain, but a unit that has moved reaches only its own
    // cell until refreshMovement() clears the flag.
    EXPECT_EQ(army.reachable(map, 1).size(), 1u);

    army.refreshMovement();
    EXPECT_EQ(army.units()[0].remaining, 3);
    EXPECT_FALSE(army.units()[0].moved);
    EXPECT_TRUE(army.move(map, 1, {4, 0}).success);
}

}  // namespace
}  // namespace kelmar
