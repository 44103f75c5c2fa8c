// Inputs that broke the bridge name reader under the sanitizers.

#include "BridgeNames.h"

#include "CountryGridFixtures.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kelmar {
namespace {

using fixtures::errorOf;
using fixtures::TempFolder;

// On the odd-r world map the column of q = 2^31 - 1 in row 2 overflowed a 32-bit int while
// the edge was looked up; the sanitizer build stops at it.
TEST(BridgeNamesRegression, EdgeAtTheIntLimitHasNoBridge)
{
    std::istringstream input(fixtures::worldMapText(
        fixtures::uniformRows(12, 6, 'p'),
        R"([{"a": {"q": 4, "r": 2}, "b": {"q": 5, "r": 2}, "bridge": true}])"));
    const Map map = Map::load(input);
    TempFolder folder;
    const auto path = folder.write(
        "world.json", R"({"width":12,"height":6,"bridge_names":[[2147483647,2,5,2,["A"]]]})");
    EXPECT_EQ(errorOf([&] { BridgeNames::load(map, path); }), "Brueckenname ohne Bruecke");
}

}  // namespace
}  // namespace kelmar
