/*
 * Checks how country files are read and refused, and how points are then assigned to countries and
 * disputed areas. Small helpers splice raw JSON fragments into a document, write it to a temporary
 * folder and load it through the same entry point as a real file. The refusal tests compare exact
 * messages or exception types, while the lookup tests compare positions in the loaded lists. The
 * last test skips loading and asks a polygon built by hand.
 */
#include "Countries.h"

#include "CountryGridFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kelmar {
namespace {

using fixtures::errorOf;
using fixtures::rectangle;
using fixtures::TempFolder;

// The polygons are pasted in as raw JSON, so broken geometry can be passed too. They nest as
// polygons, rings, points: "[[" + rectangle + "]]" is one polygon with a single ring.
std::string countryObject(const std::string& id, const std::string& polygons)
{
    return R"({"id": ")" + id + R"(", "name": "Name )" + id + R"(", "polygons": )" + polygons + "}";
}

// The extra text follows the closing bracket of the list, so it must bring its own leading comma.
// The schema is raw text as well, which lets a test pass "1.0".
std::string countriesText(const std::string& countries, const std::string& extra = "",
                          const std::string& schema = "1")
{
    return R"({"schema_version": )" + schema + R"(, "countries": [)" + countries + "]" + extra + "}";
}

Countries loadText(const std::string& text)
{
    // The folder is deleted when this function returns or throws, so the file exists only during
    // the load.
    TempFolder folder;
    return Countries::load(folder.write("countries.json", text));
}

TEST(Countries, RefusesBadFilesWithTheFirstFailingCheck)
{
    // The two rings of three points fix the order of checks: with valid points the ring is
    // refused, but with longitude 200 the coordinate is reported first. "[[]]" is a polygon
    // without rings and is refused, also among the disputed areas, whereas "[]" is simply a
    // country without polygons.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {R"({"schema_version": 2, "countries": []})", "Unbekanntes Laenderschema"},
        {R"({"countries": []})", "Unbekanntes Laenderschema"},
        {countriesText(countryObject("A", "[[" + rectangle(170, 0, 180.5, 10) + "]]")),
         "Ungueltige Laenderkoordinate"},
        {countriesText(countryObject("A", "[[" + rectangle(0, 80, 10, 90.5) + "]]")),
         "Ungueltige Laenderkoordinate"},
        {countriesText(countryObject("A", "[[[[0, 0], [10, 0], [10, 10]]]]")),
         "Ungueltiger Laenderring"},
        {countriesText(countryObject("A", "[[[[0, 0], [10, 0], [200, 10]]]]")),
         "Ungueltige Laenderkoordinate"},
        {countriesText(countryObject("A", "[[]]")), "Leeres Laenderpolygon"},
        {countriesText(countryObject("A", "[]"),
                       R"(, "disputed_areas": [)" + countryObject("D", "[[]]") + "]"),
         "Leeres Laenderpolygon"},
    };
    // A load that succeeds yields an empty message and so fails the comparison.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { loadText(c.text); }), c.message) << c.text;
}

TEST(Countries, MissingFileNamesThePath)
{
    TempFolder folder;
    const auto path = folder.path() / "missing.json";
    EXPECT_EQ(errorOf([&] { Countries::load(path); }), "Laenderdatei nicht lesbar: " + path.string());
}

TEST(Countries, JsonErrorsPassThrough)
{
    // In turn: a document cut off, a missing country list and an id of the wrong type. The
    // library's own exception types must reach the caller unchanged.
    EXPECT_THROW(loadText("{\"schema_version\": 1,"), nlohmann::json::parse_error);
    EXPECT_THROW(loadText(R"({"schema_version": 1})"), nlohmann::json::out_of_range);
    EXPECT_THROW(loadText(countriesText(R"({"id": 5, "name": "x", "polygons": []})")),
                 nlohmann::json::type_error);
}

TEST(Countries, ReadsFieldsDefaultsAndBoundingBox)
{
    // The corner at -180, -90 shows that the limits themselves are valid. A leaves out status and
    // sovereign, so it gets "country" and its own id; B sets both.
    const Countries countries = loadText(countriesText(
        countryObject("A", "[[[[-180, -90], [10, 0], [10, 10], [-180, -90]]]]") + ", " +
            R"({"id": "B", "name": "Bee", "status": "dependent", "sovereign_id": "A", "polygons": []})",
        "", "1.0"));
    ASSERT_EQ(countries.entries.size(), 2u);
    const Country& a = countries.entries[0];
    EXPECT_EQ(a.name, "Name A");
    EXPECT_EQ(a.status, "country");
    EXPECT_EQ(a.sovereignId, "A");
    ASSERT_EQ(a.polygons.size(), 1u);
    EXPECT_EQ(a.polygons[0].rings[0].size(), 4u);
    EXPECT_EQ(a.polygons[0].minimum, (Point{-180, -90}));
    EXPECT_EQ(a.polygons[0].maximum, (Point{10, 10}));
    EXPECT_EQ(countries.entries[1].status, "dependent");
    EXPECT_EQ(countries.entries[1].sovereignId, "A");
    EXPECT_TRUE(countries.disputedAreas.empty());
    EXPECT_EQ(countries.disputedAt({5, 5}), std::nullopt);
}

TEST(Countries, AtResolvesHolesAndOverlapsInListOrder)
{
    // A: outer 0..40 with a hole 10..20; B: a later country covering the hole and more;
    // C: overlaps A and loses to it.
    const std::string a =
        countryObject("A", "[[" + rectangle(0, 0, 40, 40) + ", " + rectangle(10, 10, 20, 20) + "]]");
    // B fills only part of A's hole, so 15, 15 belongs to B while 11, 11 belongs to nobody.
    const std::string b = countryObject("B", "[[" + rectangle(12, 12, 18, 18) + "]]");
    const std::string c = countryObject("C", "[[" + rectangle(30, 30, 60, 60) + "]]");
    // A country without polygons still takes a place in the list but matches no point.
    const std::string d = countryObject("D", "[]");
    const Countries countries = loadText(countriesText(
        a + ", " + b + ", " + c + ", " + d,
        R"(, "disputed_areas": [)" + countryObject("X", "[[" + rectangle(-10, -10, -5, -5) + "]]") +
            "]"));
    const struct {
        Point point;
        std::optional<unsigned> country;
    } cases[] = {
        {{5, 5}, 0u},    {{15, 15}, 1u}, {{11, 11}, std::nullopt}, {{35, 35}, 0u},
        {{50, 50}, 2u},  {{-1, 5}, std::nullopt}, {{70, 70}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(countries.at(c.point), c.country) << c.point.x << ", " << c.point.y;
    // Disputed areas are counted in their own list, so X is 0 although four countries precede it.
    EXPECT_EQ(countries.disputedAt({-7, -7}), 0u);
    EXPECT_EQ(countries.disputedAt({5, 5}), std::nullopt);
}

TEST(Countries, ContainsUsesEvenOddOnAnOpenRing)
{
    // An unclosed concave ring: the closing edge from the last point to the first counts.
    CountryPolygon polygon;
    // At height 5 the edges cross at x = 0, 3.125, 6.875 and 10, the first being the closing edge.
    // From 5, 5 two crossings lie on either side, so it is outside; 9, 5 has three to its left and
    // is inside, which would come out wrong without the closing edge.
    polygon.rings = {{{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}}};
    polygon.minimum = {0, 0};
    polygon.maximum = {10, 10};
    EXPECT_TRUE(polygon.contains({1, 5}));
    EXPECT_TRUE(polygon.contains({9, 5}));
    EXPECT_FALSE(polygon.contains({5, 5}));
    EXPECT_FALSE(polygon.contains({11, 5}));
    EXPECT_FALSE(CountryPolygon{}.contains({0, 0}));
}

}  // namespace
}  // namespace kelmar
