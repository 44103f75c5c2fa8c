/*
 * Applies a parameter file to cities already in memory and checks that the update goes by id and
 * either succeeds as a whole or changes nothing. The texts pass through a temporary file because
 * the function under test takes a path. The same helper supplies the list to change and the fresh
 * copy it is compared with.
 */
#include "Cities.h"

#include "CountryGridFixtures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmar {
namespace {

using fixtures::errorOf;

std::vector<City> twoCities()
{
    City wien{"wien", "Wien", {16.37, 48.21}, true, 0};
    wien.population = 1900000;
    City graz{"graz", "Graz", {15.44, 47.07}, false, 1};
    return {wien, graz};
}

// The version is inserted as raw JSON text, so a test can pass 2, a quoted "1" or 1.0.
std::string parameters(const std::string& entries, const std::string& version = "1")
{
    return R"({"schema_version": )" + version + R"(, "cities": [)" + entries + "]}";
}

// In some rows a valid change to graz stands before the faulty entry, so a change written straight
// into the list would show up in the comparison. Where fortification 9 and infrastructure 6 are
// both wrong, infrastructure is reported although it comes later in the text, so the order of
// checks doesn't follow the file. Ids are case-sensitive, and a size_class of 2.0 is refused
// because the parser reads it as a floating-point number.
TEST(CitiesParameters, RefusesBadFilesAndLeavesTheListUnchanged)
{
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {parameters("", "2"), "Ungueltiges Stadtparameterschema"},
        {parameters("", R"("1")"), "Ungueltiges Stadtparameterschema"},
        {R"({"cities": []})", "Ungueltiges Stadtparameterschema"},
        {R"({"schema_version": 1})", "Ungueltiges Stadtparameterschema"},
        {R"({"schema_version": 1, "cities": {}})", "Ungueltiges Stadtparameterschema"},
        {R"([])", "Ungueltiges Stadtparameterschema"},
        {parameters(R"({"id": "linz", "industry": 2})"), "Unbekannte oder doppelte Stadtparameter-ID: linz"},
        {parameters(R"({"id": "Wien"})"), "Unbekannte oder doppelte Stadtparameter-ID: Wien"},
        {parameters(R"({"id": "wien", "industry": 2}, {"id": "graz"}, {"id": "wien"})"),
         "Unbekannte oder doppelte Stadtparameter-ID: wien"},
        {parameters(R"({"id": "graz", "industry": 2}, {"id": "wien", "size_class": 2.0})"),
         "Ungueltiger Stadtparameter: size_class"},
        {parameters(R"({"id": "graz", "population": 10000000001})"), "Ungueltiger Stadtparameter: population"},
        {parameters(R"({"id": "graz", "fortification": 9, "infrastructure": 6})"),
         "Ungueltiger Stadtparameter: infrastructure"},
        {parameters(R"({"id": 3})"), "[json.exception.type_error.302] type must be string, but is number"},
        {parameters(R"({"industry": 3})"), "[json.exception.out_of_range.403] key 'id' not found"},
        {"{", "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while parsing object "
              "key - unexpected end of input; expected string literal"},
    };
    for (const auto& c : cases) {
        test::TempFolder folder;
        std::vector<City> cities = twoCities();
        EXPECT_EQ(errorOf([&] { applyCityParameters(cities, folder.write("p.json", c.text)); }), c.message)
            << c.text;
        EXPECT_EQ(cities, twoCities()) << c.text;
    }
}

TEST(CitiesParameters, MissingFileNamesThePath)
{
    test::TempFolder folder;
    std::vector<City> cities = twoCities();
    const auto path = folder.path() / "city-parameters.json";
    EXPECT_EQ(errorOf([&] { applyCityParameters(cities, path); }), "Stadtparameter fehlen: " + path.string());
}

// graz comes first in the file but second in the list, so a match by position would fail. A
// version of 1.0 is accepted here, although the values themselves must be written as integers.
TEST(CitiesParameters, UpdatesOnlyTheListedKeysOfTheListedCities)
{
    test::TempFolder folder;
    std::vector<City> cities = twoCities();
    applyCityParameters(cities, folder.write("p.json", parameters(R"({"id": "graz", "population": 290000, )"
                                                                  R"("size_class": 3, "industry": 4, )"
                                                                  R"("infrastructure": 0, "fortification": 2}, )"
                                                                  R"({"id": "wien", "industry": 5})",
                                                                  "1.0")));
    const std::vector<City> original = twoCities();
    EXPECT_EQ(cities[0].industry, 5);
    // With the one listed key put back, comparing the whole city shows that nothing else in it was
    // touched.
    cities[0].industry = original[0].industry;
    EXPECT_EQ(cities[0], original[0]);
    EXPECT_EQ(cities[1].population, 290000);
    EXPECT_EQ(cities[1].sizeClass, 3);
    EXPECT_EQ(cities[1].industry, 4);
    EXPECT_EQ(cities[1].infrastructure, 0);
    EXPECT_EQ(cities[1].fortification, 2);
    EXPECT_EQ(cities[1].name, "Graz");
    EXPECT_EQ(cities[1].tier, 1);
}

}  // namespace
}  // namespace kelmar
