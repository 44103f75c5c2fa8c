// Inputs that broke the operation file reader under the sanitizers.

#include "Battle.h"
#include "BattleTestSupport.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmar {
namespace {

// On an odd-r map the column of q = 2^31 - 1 in row 2 overflowed a 32-bit int while the
// objective was checked; the sanitizer build stops at it.
TEST(BattleFileRegression, ObjectiveAtTheIntLimitIsOffTheMap)
{
    test::TempFolder folder;
    const Map map = test::mapFromRows({"pppp", "pppw", "pppp"});
    const Army army = test::gaugeArmy(map, {test::unitEntry(1, 0, "messer", {0, 0})});
    const auto path = folder.write(
        "battles.json",
        R"({"schema_version":1,"operation":{"round_limit":12,"seed":99,"objectives":[{"name":"Nordhof","q":2147483647,"r":2}]}})");
    try {
        Battle::load(map, army, path);
        FAIL() << "loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Ungueltiges Szenarioziel");
    }
}

}  // namespace
}  // namespace kelmar
