#include "UrbanAreas.h"

#include "CountryGridFixtures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmar {
namespace {

using fixtures::errorOf;

const std::string wien =
    R"({"id": "wien", "name": "Wien", "longitude": 16.37, "latitude": 48.21, "capital": true})";
const std::string linz =
    R"({"id": "linz", "name": "Linz", "longitude": 14.29, "latitude": 48.31, "capital": false, "tier": 0})";

std::string urban(const std::string& fields, const std::string& cities = wien + ", " + linz,
                  const std::string& size = R"("width": 8, "height": 4)", const std::string& version = "1")
{
    return R"({"schema_version": )" + version + ", " + size + R"(, "cities": [)" + cities + R"(], "fields": [)" +
           fields + "]}";
}

UrbanAreas loadText(const std::string& text)
{
    test::TempFolder folder;
    return UrbanAreas::load(folder.write("urban.json", text));
}

TEST(UrbanAreas, RefusesBadFilesWithTheFirstFailingCheck)
{
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {urban("", wien, R"("width": 8, "height": 4)", "2"), "Unbekanntes Stadtgebietsschema"},
        {urban("", wien, R"("width": 8, "height": 4)", R"("1")"), "Unbekanntes Stadtgebietsschema"},
        {R"({"width": 8, "height": 4, "cities": [], "fields": []})", "Unbekanntes Stadtgebietsschema"},
        {urban("", wien, R"("width": 0, "height": 4)"), "Ungueltiges Stadtraster"},
        {urban("", wien, R"("width": 8193, "height": 4)"), "Ungueltiges Stadtraster"},
        {urban("", wien, R"("width": 8, "height": 1.5)"), "Ungueltiges Stadtraster"},
        {urban("", wien, R"("width": "8", "height": 4)"), "Ungueltiges Stadtraster"},
        {urban("", wien, R"("width": 8000, "height": 4001)"), "Ungueltiges Stadtraster"},
        {urban("", wien, R"("width": 8, "height": -4)"), "Ungueltiges Stadtraster"},
        {urban("", "[1]"), "Ungueltige Staedtedaten: [json.exception.type_error.304] cannot use at() with array"},
        {urban("", wien + ", " + wien), "Ungueltige Staedtedaten: Leere, zu lange oder doppelte Stadt-ID"},
        {urban("", R"({"id": "x", "name": "Z\u00fcrich", "longitude": 8.5, "latitude": 47.4, "capital": false})"),
         "Ungueltige Staedtedaten: Stadtname muss darstellbaren ASCII-Text enthalten"},
        {urban("", R"({"id": "x", "name": "X", "longitude": 8.5, "latitude": 97, "capital": false})"),
         "Ungueltige Staedtedaten: Ungueltige Stadtkoordinaten"},
        {urban("", R"({"id": "x", "name": "X", "longitude": 8.5, "latitude": 47, "capital": 1})"),
         "Ungueltige Staedtedaten: [json.exception.type_error.302] type must be boolean, but is number"},
        {urban("", R"({"id": "x", "name": "X", "longitude": 8, "latitude": 47, "capital": false, "industry": 7})"),
         "Ungueltige Staedtedaten: Ungueltiger Stadtparameter: industry"},
        {R"({"schema_version": 1, "width": 8, "height": 4, "cities": {}, "fields": []})",
         "Ungueltige Staedtedaten: Ungueltige Staedteliste"},
        {urban("[4, 0, 0]"), "Ungueltiges Stadtfeld"},
        {urban("[-1, 0, 0]"), "Ungueltiges Stadtfeld"},
        {urban("[0, 8, 0]"), "Ungueltiges Stadtfeld"},
        {urban("[0, 0, 2]"), "Ungueltiges Stadtfeld"},
        {urban("[0, 0, -2]"), "Ungueltiges Stadtfeld"},
        {urban("[0, 0, 0.0]"), "Ungueltiges Stadtfeld"},
        {urban("[0, 1.0, 0]"), "Ungueltiges Stadtfeld"},
        {urban("[1, 2, 0], [0, 3, 1], [1, 2, -1]"), "Doppeltes Stadtfeld"},
        {urban("[1, 2]"), "[json.exception.out_of_range.401] array index 2 is out of range"},
        {urban("{}"), "[json.exception.type_error.304] cannot use at() with object"},
        {R"({"schema_version": 1, "width": 8, "height": 4, "cities": []})",
         "[json.exception.out_of_range.403] key 'fields' not found"},
        {R"({"schema_version": 1, "height": 4, "cities": [], "fields": []})",
         "[json.exception.out_of_range.403] key 'width' not found"},
        {"[", "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while parsing value - "
              "unexpected end of input; expected '[', '{', or a literal"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { loadText(c.text); }), c.message) << c.text;
}

TEST(UrbanAreas, MissingFileNamesThePath)
{
    test::TempFolder folder;
    const auto path = folder.path() / "urban.json";
    EXPECT_EQ(errorOf([&] { UrbanAreas::load(path); }), "Stadtgebiete fehlen: " + path.string());
}

TEST(UrbanAreas, ReadsCentresWithTierThreeAndFieldsByRowMajorKey)
{
    const UrbanAreas areas = loadText(
        urban("[0, 0, 0], [3, 7, 1], [2, 5, -1]",
              wien + ", " + linz +
                  R"(, {"id": "graz", "name": "Graz", "longitude": 15, "latitude": 47, "capital": false, "tier": "x"})",
              R"("width": 8, "height": 4)", "1.0"));
    EXPECT_EQ(areas.gridWidth(), 8);
    EXPECT_EQ(areas.gridHeight(), 4);
    ASSERT_EQ(areas.cities().size(), 3u);
    EXPECT_EQ(areas.cities()[0].id, "wien");
    EXPECT_EQ(areas.cities()[0].tier, 3);
    EXPECT_TRUE(areas.cities()[0].capital);
    EXPECT_EQ(areas.cities()[1].name, "Linz");
    EXPECT_EQ(areas.cities()[1].tier, 3);
    EXPECT_EQ(areas.cities()[2].tier, 3);
    EXPECT_EQ(areas.cells().size(), 3u);
    ASSERT_TRUE(areas.cells().find(0));
    EXPECT_EQ(*areas.cells().find(0), 0);
    ASSERT_TRUE(areas.cells().find(3 * 8 + 7));
    EXPECT_EQ(*areas.cells().find(3 * 8 + 7), 1);
    ASSERT_TRUE(areas.cells().find(2 * 8 + 5));
    EXPECT_EQ(*areas.cells().find(2 * 8 + 5), -1);
}

TEST(UrbanAreas, AcceptsTheLargestRaster)
{
    const UrbanAreas areas = loadText(urban("[3999, 7999, -1]", "", R"("width": 8000, "height": 4000)"));
    EXPECT_EQ(areas.gridWidth(), 8000);
    EXPECT_TRUE(areas.cities().empty());
    EXPECT_TRUE(areas.cells().find(3999ull * 8000 + 7999));
}

}  // namespace
}  // namespace kelmar
