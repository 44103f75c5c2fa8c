// The built-in river names and the world map's bridge names.
#include "BridgeNames.h"
#include "Map.h"
#include "RiverNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace kelmar {
namespace {

const std::filesystem::path data = KELMAR_DATA_DIR;

TEST(RiverNamesWorldData, FamousBridgesCrossTheirRivers)
{
    const Map map = Map::load(data / "world.json");
    const RiverNames rivers = RiverNames::load(map, data / "river-names.json");
    const BridgeNames bridges = BridgeNames::load(map, data / "world.json");
    const struct {
        std::string bridge;
        std::string river;
    } cases[] = {
        {"Reichsbruecke", "Donau"},    {"Kettenbruecke", "Donau"}, {"Tower Bridge", "Themse"},
        {"Pont Neuf", "Seine"},        {"Karlsbruecke", "Moldau"}, {"Augustusbruecke", "Elbe"},
    };
    for (const auto& c : cases) {
        const auto named = std::find_if(bridges.entries.begin(), bridges.entries.end(), [&](const auto& entry) {
            return std::find(entry.second.begin(), entry.second.end(), c.bridge) != entry.second.end();
        });
        ASSERT_NE(named, bridges.entries.end()) << c.bridge;
        EXPECT_EQ(rivers.at(named->first), c.river) << c.bridge;
        EXPECT_TRUE(map.rivers()[named->first].bridge) << c.bridge;
    }
}

}  // namespace
}  // namespace kelmar
