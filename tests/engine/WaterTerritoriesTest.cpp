#include "WaterTerritories.h"

#include "CountryGridFixtures.h"

#include <gtest/gtest.h>

namespace kelmar {
namespace {

using fixtures::errorOf;
using fixtures::TempFolder;

Countries countriesWithIds(std::initializer_list<const char*> ids)
{
    Countries countries;
    for (const char* id : ids) {
        Country country;
        country.id = id;
        countries.entries.push_back(country);
    }
    return countries;
}

class WaterTerritoriesTest : public ::testing::Test {
protected:
    // 10 x 8 fields; the file's "countries" array maps 0 -> B (index 1), 1 -> A (index 0).
    WaterTerritories load(const std::string& lists, const std::string& header =
                              R"("schema_version": 1, "width": 10, "height": 8)")
    {
        return WaterTerritories::load(
            map_, countries_,
            folder_.write("water.json", "{" + header + R"(, "countries": ["B", "A"])" + lists + "}"));
    }

    Map map_ = fixtures::worldMap(fixtures::uniformRows(10, 8, 'w'));
    Countries countries_ = countriesWithIds({"A", "B", "C"});
    TempFolder folder_;
};

TEST_F(WaterTerritoriesTest, RefusesBadFilesWithTheFirstFailingCheck)
{
    const struct {
        std::string lists;
        std::string message;
    } cases[] = {
        {R"(, "spans": [[1, 0, 2]])", "Ungueltige Gewaesser-Laenderzeile"},
        {R"(, "spans": [[1, 0, 2, 0, 0]])", "Ungueltige Gewaesser-Laenderzeile"},
        {R"(, "spans": [5])", "Ungueltige Gewaesser-Laenderzeile"},
        {R"(, "spans": [[8, 0, 2, 0]])", "Ungueltige Gewaesser-Laenderzuordnung"},
        {R"(, "spans": [[-1, 0, 2, 0]])", "Ungueltige Gewaesser-Laenderzuordnung"},
        {R"(, "spans": [[1, -1, 2, 0]])", "Ungueltige Gewaesser-Laenderzuordnung"},
        {R"(, "spans": [[1, 0, 0, 0]])", "Ungueltige Gewaesser-Laenderzuordnung"},
        {R"(, "spans": [[1, 5, 6, 0]])", "Ungueltige Gewaesser-Laenderzuordnung"},
        {R"(, "spans": [[1, 0, 2, 2]])", "Ungueltige Gewaesser-Laenderzuordnung"},
        {R"(, "spans": [[1, 0, 2.5, 0]])", "Ungueltige Gewaesser-Laenderzuordnung"},
        {R"(, "spans": [[1, 4, 2, 0], [1, 0, 2, 0]])", "Ueberlappende Gewaesser-Laenderzuordnung"},
        {R"(, "spans": [[1, 0, 3, 0], [1, 2, 2, 0]])", "Ueberlappende Gewaesser-Laenderzuordnung"},
        {R"(, "spans": [], "marine_spans": [[1, 0]])", "Ungueltige marine Laenderzeile"},
        {R"(, "spans": [], "marine_spans": [[1, 0, 11, 0]])", "Ungueltige marine Laenderzuordnung"},
        {R"(, "spans": [], "marine_spans": [[1, 5, 1, 0], [1, 5, 1, 0]])",
         "Ueberlappende marine Laenderzuordnung"},
        {R"(, "spans": [], "land_spans": [[1]])", "Ungueltige Land-Ergaenzungszeile"},
        {R"(, "spans": [], "land_spans": [[1, 0, 1, -1]])", "Ungueltige Land-Ergaenzungszuordnung"},
        {R"(, "spans": [], "land_spans": [[1, 3, 1, 0], [1, 0, 1, 0]])",
         "Ueberlappende Land-Ergaenzungszuordnung"},
        {R"(, "spans": [], "interior_water_spans": [[]])", "Ungueltige Binnenwasser-Ergaenzung"},
        {R"(, "spans": [], "interior_water_spans": [[9, 0, 1, 0]])", "Ungueltige Binnenwasser-Zuordnung"},
        {R"(, "spans": [[1, 0, 4, 0]], "interior_water_spans": [[1, 2, 2, 0], [1, 0, 2, 0]])",
         "Ueberlappende Binnenwasser-Zuordnung"},
        // Inland water outside any water span, in another country's span, or marine.
        {R"(, "spans": [[1, 0, 4, 0]], "interior_water_spans": [[1, 3, 2, 0]])",
         "Binnenwasser widerspricht der Laenderzuordnung"},
        {R"(, "spans": [[1, 0, 4, 0]], "interior_water_spans": [[1, 0, 2, 1]])",
         "Binnenwasser widerspricht der Laenderzuordnung"},
        {R"(, "spans": [[1, 0, 4, 0]], "marine_spans": [[1, 3, 1, 0]], "interior_water_spans": [[1, 0, 4, 0]])",
         "Binnenwasser widerspricht der Laenderzuordnung"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { load(c.lists); }), c.message) << c.lists;
}

TEST_F(WaterTerritoriesTest, RefusesAnotherMapSizeOrSchemaAndUnknownCountries)
{
    const char* mismatch = "Gewaesser-Laender passen nicht zur Karte";
    EXPECT_EQ(errorOf([&] { load(R"(, "spans": [])", R"("schema_version": 1, "width": 11, "height": 8)"); }),
              mismatch);
    EXPECT_EQ(errorOf([&] { load(R"(, "spans": [])", R"("schema_version": 1, "width": 10, "height": 7)"); }),
              mismatch);
    EXPECT_EQ(errorOf([&] { load(R"(, "spans": [])", R"("schema_version": 2, "width": 10, "height": 8)"); }),
              mismatch);
    EXPECT_EQ(errorOf([&] {
                  WaterTerritories::load(map_, countries_,
                                         folder_.write("w.json", R"({"schema_version": 1, "width": 10,
                                             "height": 8, "countries": ["A", "Z"], "spans": []})"));
              }),
              "Unbekanntes Gewaesserland");
    const auto missing = folder_.path() / "none.json";
    EXPECT_EQ(errorOf([&] { WaterTerritories::load(map_, countries_, missing); }),
              "Gewaesser-Laenderdatei nicht lesbar: " + missing.string());
}

TEST_F(WaterTerritoriesTest, StoresTranslatedSpansAndLooksThemUp)
{
    const WaterTerritories water = load(
        R"(, "spans": [[5, 0, 10, 1], [1, 0, 3, 0], [1, 3, 2, 1]],
             "marine_spans": [[1, 1, 2, 0]], "land_spans": null,
             "interior_water_spans": [[1, 3, 2, 1]])");
    EXPECT_EQ(water.width(), 10);
    EXPECT_EQ(water.height(), 8);
    EXPECT_EQ(water.codes, (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(water.waterSpans(5).size(), 1u);
    EXPECT_EQ(water.waterSpans(5)[0].start, 0);
    EXPECT_EQ(water.waterSpans(5)[0].end, 10);
    EXPECT_EQ(water.waterSpans(5)[0].owner, 0u);
    EXPECT_TRUE(water.landSpans(5).empty());
    EXPECT_THROW(water.waterSpans(8), std::out_of_range);
    EXPECT_THROW(water.marineSpans(-1), std::out_of_range);

    // Row 1 is odd: column c is hex q = c, so the columns read directly.
    const struct {
        Hex hex;
        std::optional<unsigned> owner;
        bool marine;
        bool interior;
    } cases[] = {
        {{0, 1}, 1u, false, false},          {{1, 1}, 1u, true, false},
        {{2, 1}, 1u, true, false},           {{3, 1}, 0u, false, true},
        {{4, 1}, 0u, false, true},           {{5, 1}, std::nullopt, false, false},
        {{10, 1}, 1u, false, false},         {{-6, 1}, 0u, false, true},
        {{7, 5}, 0u, false, false},          {{-2, 5}, 0u, false, false},
        {{0, 8}, std::nullopt, false, false}, {{0, -1}, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(water.atHex(c.hex, 10, 8), c.owner) << c.hex.q << ", " << c.hex.r;
        EXPECT_EQ(water.isMarineAtHex(c.hex, 10, 8), c.marine) << c.hex.q << ", " << c.hex.r;
        EXPECT_EQ(water.isInteriorAtHex(c.hex, 10, 8), c.interior) << c.hex.q << ", " << c.hex.r;
    }
    EXPECT_EQ(water.atHex({0, 1}, 11, 8), std::nullopt);
    EXPECT_FALSE(water.isMarineAtHex({1, 1}, 10, 9));
    EXPECT_EQ(WaterTerritories{}.atHex({0, 0}, 0, 0), std::nullopt);
}

TEST_F(WaterTerritoriesTest, AcceptsTouchingSpansAndRepeatedCountries)
{
    const WaterTerritories water = WaterTerritories::load(
        map_, countries_,
        folder_.write("w.json", R"({"schema_version": 1, "width": 10, "height": 8,
            "countries": ["C", "C"], "spans": [[2, 0, 4, 0], [2, 4, 6, 1]]})"));
    // Row 2: column = q + 1; columns 3 and 4 lie on either side of the joint.
    EXPECT_EQ(water.atHex({2, 2}, 10, 8), 2u);
    EXPECT_EQ(water.atHex({3, 2}, 10, 8), 2u);
    EXPECT_EQ(water.waterSpans(2).size(), 2u);
}

}  // namespace
}  // namespace kelmar
