// The grids built at start-up come out the same however many threads build them.
#include "CountryGrid.h"
#include "Map.h"
#include "WaterTerritories.h"

#include "../../bench/WorldGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kelmar {
namespace {

const std::filesystem::path data = KELMAR_DATA_DIR;

const Map& realWorld()
{
    static const Map map = Map::load(data / "world.json");
    return map;
}

double clientRatio(const Map& source)
{
    return (1 / 0.666425773136049) / (source.height() * sqrt3 / source.width());
}

// Counts mismatches instead of failing per cell, so that a broken build reports once.
void expectSameGrid(const Map& source, const Map& one, const Map& many)
{
    ASSERT_EQ(one.width(), many.width());
    ASSERT_EQ(one.height(), many.height());
    std::size_t differentCells = 0;
    for (int row = 0; row < one.height(); ++row)
        for (int column = 0; column < one.width(); ++column) {
            const Tile a = one.at(one.hexAt(column, row));
            const Tile b = many.at(many.hexAt(column, row));
            differentCells += a.terrain != b.terrain || a.road != b.road || a.bridge != b.bridge;
        }
    EXPECT_EQ(differentCells, 0u);
    ASSERT_EQ(one.rivers().size(), many.rivers().size());
    std::size_t differentEdges = 0;
    for (std::size_t e = 0; e < one.rivers().size(); ++e) {
        const RiverEdge& a = one.rivers()[e];
        const RiverEdge& b = many.rivers()[e];
        differentEdges += !(a.a == b.a) || !(a.b == b.b) || a.widthClass != b.widthClass ||
                          a.bridge != b.bridge || a.cityCrossing != b.cityCrossing ||
                          one.riverSources(e) != many.riverSources(e);
    }
    for (std::size_t s = 0; s < source.rivers().size(); ++s)
        differentEdges += one.sourceRiverEdges(s) != many.sourceRiverEdges(s);
    EXPECT_EQ(differentEdges, 0u);
}

TEST(ThreadedBuild, GeneratedGridIsTheSameOnEveryThreadCount)
{
    std::istringstream in(bench::WorldGenerator(600, 300, 11).json());
    const Map source = Map::load(in);
    ASSERT_GT(source.rivers().size(), 200u);
    const Map one = Map::regularWorld(source, clientRatio(source), 1);
    for (unsigned threads : {2u, 5u, 64u})
        expectSameGrid(source, one, Map::regularWorld(source, clientRatio(source), threads));
}

TEST(ThreadedBuild, RealWorldGridIsTheSameOnOneThreadAndOnMany)
{
    const Map& source = realWorld();
    expectSameGrid(source, Map::regularWorld(source, clientRatio(source), 1),
                   Map::regularWorld(source, clientRatio(source), 7));
}

}  // namespace
}  // namespace kelmar
