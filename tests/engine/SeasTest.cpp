#include "Seas.h"

#include "CountryGridFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kelmar {
namespace {

using fixtures::errorOf;
using fixtures::rectangle;
using fixtures::TempFolder;

const std::string square = "[[" + rectangle(-175, -5, -165, 5) + "]]";

std::string area(const std::string& id, const std::string& extra = "",
                 const std::string& polygons = square)
{
    return R"({"id": ")" + id + R"(", "name": "See )" + id + R"(", "polygons": )" + polygons + extra +
           "}";
}

Seas loadText(const std::string& text)
{
    TempFolder folder;
    return Seas::load(folder.write("seas.json", text));
}

std::string seasText(const std::string& areas, const std::string& extra = "")
{
    return R"({"schema_version": 1)" + extra + R"(, "areas": [)" + areas + "]}";
}

TEST(Seas, RefusesBadFilesWithTheFirstFailingCheck)
{
    const std::string raster = R"(, "width": 15, "height": 4)";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {R"({"schema_version": 2, "areas": []})", "Unbekanntes Gewaesserschema"},
        {seasText("", R"(, "width": -1)"), "Ungueltige Gewaesserrastergroesse"},
        {seasText("", R"(, "width": 8193, "height": 1)"), "Ungueltige Gewaesserrastergroesse"},
        {seasText("", R"(, "width": 8000, "height": 4001)"), "Ungueltige Gewaesserrastergroesse"},
        {seasText("", R"(, "width": 1.5)"), "Ungueltige Gewaesserrastergroesse"},
        {seasText(area("a", "", "[[" + rectangle(-181, 0, 0, 10) + "]]")), "Ungueltige Gewaesserkoordinate"},
        {seasText(area("a", "", "[[[[0, 0], [1, 0], [1, 1]]]]")), "Ungueltiger Gewaesserring"},
        {seasText(area("a", "", "[[]]")), "Leeres Gewaesserpolygon"},
        {seasText(area("a", R"(, "hex_spans": [[0, 0, 1]])")), "Fehlendes Gewaesserraster"},
        {seasText(area("a", R"(, "hex_spans": [])"), R"(, "width": 15)"), "Fehlendes Gewaesserraster"},
        {seasText(area("a", R"(, "hex_spans": [[3, 10, 0]])"), raster), "Ungueltige Seerasterzeile"},
        {seasText(area("a", R"(, "hex_spans": [[3, 10, 6]])"), raster), "Ungueltige Seerasterzeile"},
        {seasText(area("a", R"(, "hex_spans": [[4, 0, 1]])"), raster), "Ungueltige Seerasterzeile"},
        {seasText(area("a", R"(, "hex_spans": [[0, 15, 1]])"), raster), "Ungueltige Seerasterzeile"},
        {seasText(area("a", R"(, "hex_spans": [[0, -1, 2]])"), raster), "Ungueltige Seerasterzeile"},
        {R"({"schema_version": 1, "areas": [], "water_hex_spans": [[0, 0, 1]]})",
         "Fehlendes Binnengewaesserraster"},
        {R"({"schema_version": 1, "width": 14, "height": 4, "areas": [], "water_hex_spans": [[3, 10, 5]]})",
         "Ungueltige Binnengewaesserrasterzeile"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { loadText(c.text); }), c.message) << c.text;
}

TEST(Seas, MissingFileNamesThePathAndJsonErrorsPassThrough)
{
    TempFolder folder;
    const auto path = folder.path() / "missing.json";
    EXPECT_EQ(errorOf([&] { Seas::load(path); }), "Gewaesserdatei nicht lesbar: " + path.string());
    EXPECT_THROW(loadText(R"({"schema_version": 1})"), nlohmann::json::out_of_range);
    EXPECT_THROW(loadText(seasText(area("a", R"(, "kind": 3)"))), nlohmann::json::type_error);
}

TEST(Seas, RasterLookupsWrapAndTheFirstClaimKeepsAField)
{
    // Raster 15 x 4; row 3 is odd, so hex (q, 3) is column q + 1. Area a claims columns
    // 10 to 12 of row 3 first; b's span over 8 to 14 gets only 8, 9, 13 and 14.
    const Seas seas = loadText(seasText(
        area("a", R"(, "hex_spans": [[3, 10, 3]])") + ", " +
            area("b", R"(, "hex_spans": [[3, 8, 7], [0, 0, 1], [3, 9, 2]])"),
        R"(, "width": 15, "height": 4, "water_hex_spans": [[1, 2, 2], [1, 3, 1]])"));
    const struct {
        Hex hex;
        std::optional<std::string> name;
        bool contained;
    } cases[] = {
        {{6, 3}, std::nullopt, false}, {{7, 3}, "See b", true},  {{8, 3}, "See b", true},
        {{9, 3}, "See a", true},       {{11, 3}, "See a", true}, {{12, 3}, "See b", true},
        {{13, 3}, "See b", true},      {{14, 3}, std::nullopt, false},  // column 15 wraps to 0
        {{-6, 3}, "See a", true},      // column -5 wraps to 10
        {{0, 0}, "See b", true},       {{15, 0}, "See b", true},  {{1, 0}, std::nullopt, false},
        {{2, 1}, std::nullopt, true},  {{3, 1}, std::nullopt, true}, {{4, 1}, std::nullopt, false},
        {{0, 4}, std::nullopt, false}, {{0, -1}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(seas.atHex(c.hex, 15, 4), c.name) << c.hex.q << ", " << c.hex.r;
        EXPECT_EQ(seas.containsHex(c.hex, 15, 4), c.contained) << c.hex.q << ", " << c.hex.r;
    }
    EXPECT_EQ(seas.atHex({0, 0}, 16, 4), std::nullopt);
    EXPECT_FALSE(seas.containsHex({2, 1}, 15, 5));
}

TEST(Seas, WithoutRasterHexLookupsAnswerNothing)
{
    const Seas seas = loadText(seasText(area("a")));
    EXPECT_EQ(seas.gridWidth, 0);
    EXPECT_EQ(seas.atHex({0, 0}, 0, 0), std::nullopt);
    EXPECT_FALSE(seas.containsHex({0, 0}, 0, 0));
    EXPECT_FALSE(seas.containsHex({0, 0}, 10, 10));

    const Seas flat = loadText(seasText(area("a"), R"(, "width": 0, "height": 5)"));
    EXPECT_EQ(flat.atHex({0, 2}, 0, 5), std::nullopt);
    EXPECT_FALSE(flat.containsHex({0, 2}, 0, 5));
}

TEST(Seas, KindsRiverArmsDetailsAndPolygonLookup)
{
    const std::string elsewhere = "[[" + rectangle(100, 40, 120, 60) + "]]";
    const Seas seas = loadText(seasText(
        area("a", R"(, "kind": "river_arm", "detail": true)") + ", " +
        R"({"id": "a2", "name": "See a", "kind": "ocean", "polygons": []})" + ", " +  // a's kind counts
        area("b", R"(, "kind": "fjord", "detail": false)", elsewhere) + ", " +
        area("c", R"(, "kind": "generic")", elsewhere) + ", " + area("d", R"(, "kind": "sea")") + ", " +
        R"({"id": "e", "name": "Ohne", "polygons": []})"));
    ASSERT_EQ(seas.areas.size(), 6u);
    EXPECT_EQ(seas.areas[0].status, "country");
    EXPECT_TRUE(seas.areas[0].sovereignId.empty());
    ASSERT_EQ(seas.detailAreas().size(), 1u);
    EXPECT_EQ(seas.detailAreas()[0].id, "a");
    EXPECT_TRUE(seas.isRiverArm("See a"));
    EXPECT_FALSE(seas.isRiverArm("See b"));
    const struct {
        std::string name;
        bool local;
    } kinds[] = {{"See a", true}, {"See b", true}, {"See c", false}, {"See d", false},
                 {"Ohne", false}, {"Nirgends", false}};
    for (const auto& k : kinds)
        EXPECT_EQ(seas.isLocalMarine(k.name), k.local) << k.name;
    EXPECT_EQ(seas.at({-170, 0}), "See a");
    EXPECT_EQ(seas.at({190, 0}), "See a");
    EXPECT_EQ(seas.at({-250, 50}), "See b");
    EXPECT_EQ(seas.at({0, 0}), std::nullopt);
}

}  // namespace
}  // namespace kelmar
