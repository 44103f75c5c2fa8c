#include "RiverNames.h"

#include "CountryGridFixtures.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kelmar {
namespace {

using fixtures::errorOf;
using fixtures::TempFolder;

// Edges: 0 between (0, 0) and (1, 0), 1 between (1, 0) and (2, 0) with a bridge,
// 2 between (2, 0) and (2, 1).
const std::string riverEdges = R"([
    {"a": {"q": 0, "r": 0}, "b": {"q": 1, "r": 0}},
    {"a": {"q": 1, "r": 0}, "b": {"q": 2, "r": 0}, "bridge": true},
    {"a": {"q": 2, "r": 0}, "b": {"q": 2, "r": 1}}])";

Map riverMap()
{
    std::istringstream input(fixtures::worldMapText(fixtures::uniformRows(6, 2, 'p'), riverEdges));
    return Map::load(input);
}

RiverNames loadNames(const std::string& edges, const std::string& header =
                         R"("schema_version": 1, "width": 6, "height": 2)")
{
    TempFolder folder;
    return RiverNames::load(riverMap(), folder.write("river-names.json",
                                                     "{" + header + R"(, "names": ["Rhein", "", "Elbe"], "edges": )" +
                                                         edges + "}"));
}

TEST(RiverNames, RefusesBadFilesWithTheFirstFailingCheck)
{
    const char* mismatch = "Flussnamen passen nicht zur Weltkarte";
    const struct {
        std::string edges;
        std::string header;
        std::string message;
    } cases[] = {
        {"[]", R"("schema_version": 2, "width": 6, "height": 2)", mismatch},
        {"[]", R"("schema_version": 1, "width": 7, "height": 2)", mismatch},
        {"[]", R"("schema_version": 1, "width": 6, "height": 3)", mismatch},
        {"[[0, 0, 1, 0]]", "", "Ungueltige Flussnamenskante"},
        {"[[0, 0, 1, 0, 0, 0]]", "", "Ungueltige Flussnamenskante"},
        {"[7]", "", "Ungueltige Flussnamenskante"},
        {"[[0, 0, 3, 0, 0]]", "", "Ungueltige Flussnamenszuordnung"},  // no river there
        {"[[0, 0, 1, 0, 1]]", "", "Ungueltige Flussnamenszuordnung"},  // empty name
        {"[[0, 0, 1, 0, 3]]", "", "Ungueltige Flussnamenszuordnung"},
        {"[[0, 0, 1, 0, -1]]", "", "Ungueltige Flussnamenszuordnung"},
        {"[[0, 0, 1, 0, 0], [1, 0, 0, 0, 2]]", "", "Doppelte Flussnamenszuordnung"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] {
                      c.header.empty() ? loadNames(c.edges) : loadNames(c.edges, c.header);
                  }),
                  c.message)
            << c.edges << " " << c.header;
    TempFolder folder;
    const auto missing = folder.path() / "none.json";
    EXPECT_EQ(errorOf([&] { RiverNames::load(riverMap(), missing); }),
              "Flussnamen nicht lesbar: " + missing.string());
}

TEST(RiverNames, NamesEdgesGivenInEitherOrder)
{
    const RiverNames names = loadNames("[[1, 0, 0, 0, 0], [2, 1, 2, 0, 2]]");
    EXPECT_EQ(names.at(0), "Rhein");
    EXPECT_EQ(names.at(1), std::nullopt);
    EXPECT_EQ(names.at(2), "Elbe");
    EXPECT_EQ(names.at(3), std::nullopt);
    EXPECT_EQ(RiverNames{}.at(0), std::nullopt);
}

}  // namespace
}  // namespace kelmar
