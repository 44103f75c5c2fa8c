// Inputs that broke the river name reader under the sanitizers.

#include "RiverNames.h"

#include "CountryGridFixtures.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kelmar {
namespace {

using fixtures::errorOf;
using fixtures::TempFolder;

// On the odd-r world map the column of q = 2^31 - 1 in row 2 overflowed a 32-bit int while
// the edge was looked up; the sanitizer build stops at it.
TEST(RiverNamesRegression, EdgeAtTheIntLimitIsNoRiverEdge)
{
    std::istringstream input(fixtures::worldMapText(
        fixtures::uniformRows(12, 6, 'p'), R"([{"a": {"q": 4, "r": 2}, "b": {"q": 5, "r": 2}}])"));
    const Map map = Map::load(input);
    TempFolder folder;
    const auto path = folder.write(
        "river-names.json",
        R"({"schema_version":1,"width":12,"height":6,"names":["Rhein"],"edges":[[2147483647,2,5,2,0]]})");
    EXPECT_EQ(errorOf([&] { RiverNames::load(map, path); }), "Ungueltige Flussnamenszuordnung");
}

}  // namespace
}  // namespace kelmar
