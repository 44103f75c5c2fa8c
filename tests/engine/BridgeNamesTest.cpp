/*
 * Loads bridge names from a JSON file against a map that is already in memory, then checks the
 * refusals and the lookup by edge index. The fixture's map is built without names, so what a test
 * finds comes from its own file. Each load writes to the same file name in the fixture's folder.
 */
#include "BridgeNames.h"

#include "CountryGridFixtures.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kelmar {
namespace {

using fixtures::errorOf;
using fixtures::TempFolder;

// Edge 1, between (1, 0) and (2, 0), carries the only bridge.
const std::string riverEdges = R"([
    {"a": {"q": 0, "r": 0}, "b": {"q": 1, "r": 0}},
    {"a": {"q": 1, "r": 0}, "b": {"q": 2, "r": 0}, "bridge": true}])";

// An empty argument leaves the key out altogether, which is a different case from passing an empty
// list.
std::string mapText(const std::string& bridgeNames, int width = 6)
{
    return fixtures::worldMapText(fixtures::uniformRows(width, 2, 'p'), riverEdges,
                                  bridgeNames.empty() ? "" : ", \"bridge_names\": " + bridgeNames);
}

class BridgeNamesTest : public ::testing::Test {
protected:
    BridgeNames load(const std::string& text)
    {
        return BridgeNames::load(map_, folder_.write("world.json", text));
    }

    Map map_ = [] {
        std::istringstream input(mapText(""));
        return Map::load(input);
    }();
    TempFolder folder_;
};

// A width of 7 is refused even though the list is empty. Neighbours without an edge get the same
// message as an edge without a bridge. The swapped pair in the last row counts as the same edge,
// since direction doesn't matter.
TEST_F(BridgeNamesTest, RefusesBadEntriesWithTheFirstFailingCheck)
{
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {mapText("[]", 7), "Brueckennamen passen nicht zur Karte"},
        {mapText(R"([[1, 0, 2, 0]])"), "Ungueltiger Brueckenname"},
        {mapText(R"(["Bruecke"])"), "Ungueltiger Brueckenname"},
        {mapText(R"([[0, 0, 1, 0, ["A"]]])"), "Brueckenname ohne Bruecke"},
        {mapText(R"([[0, 0, 0, 1, ["A"]]])"), "Brueckenname ohne Bruecke"},
        {mapText(R"([[1, 0, 2, 0, []]])"), "Leerer Brueckenname"},
        {mapText(R"([[1, 0, 2, 0, ["A", ""]]])"), "Leerer Brueckenname"},
        {mapText(R"([[1, 0, 2, 0, ["A"]], [2, 0, 1, 0, ["B"]]])"), "Doppelte Brueckennamenskante"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { load(c.text); }), c.message) << c.text;
    const auto missing = folder_.path() / "none.json";
    EXPECT_EQ(errorOf([&] { BridgeNames::load(map_, missing); }),
              "Brueckennamen nicht lesbar: " + missing.string());
}

TEST_F(BridgeNamesTest, NamesBridgedEdgesAndAnswersEmptyElsewhere)
{
    const BridgeNames names = load(mapText(R"([[2, 0, 1, 0, ["Alte Bruecke", "Neue Bruecke"]]])"));
    EXPECT_EQ(names.at(1), (std::vector<std::string>{"Alte Bruecke", "Neue Bruecke"}));
    EXPECT_TRUE(names.at(0).empty());
    // An index past the last edge gives an empty result instead of an error.
    EXPECT_TRUE(names.at(99).empty());
    EXPECT_TRUE(load(mapText("")).entries.empty());
    EXPECT_TRUE(BridgeNames{}.at(1).empty());
}

}  // namespace
}  // namespace kelmar
