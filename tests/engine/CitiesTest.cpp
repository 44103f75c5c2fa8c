/*
 * Reads city lists from JSON text and checks which documents are refused, with which message, and
 * what a valid entry turns into. Helpers build a valid document and damage a chosen place in it,
 * so the fault a row tests can be read off the row. Most texts go straight to the stream reader;
 * the last test uses files to see how the path enters the message. Several limits are tested from
 * both sides, refused one step beyond in one test and accepted exactly in another.
 */
#include "Cities.h"

#include "CountryGridFixtures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kelmar {
namespace {

using fixtures::errorOf;

// One city object; extra is spliced in after the required keys.
std::string city(const std::string& id, const std::string& extra = "")
{
    // The extra text has to bring its own leading comma.
    return R"({"id": ")" + id + R"(", "name": "Wien", "longitude": 16.37, "latitude": 48.21, )" +
           R"("capital": true, "tier": 0)" + extra + "}";
}

// The list is inserted unparsed, so it may also hold something that is not an object, such as the
// bare 5 in one of the rows.
std::string document(const std::string& cities, const std::string& version = "1")
{
    return R"({"schema_version": )" + version + R"(, "cities": [)" + cities + "]}";
}

std::vector<City> loadText(const std::string& text)
{
    std::istringstream in(text);
    return loadCities(in);
}

// Changes the first match alone, and the search is case-sensitive: replacing "Wien" hits the name
// and leaves the id "wien" as it is. If the text to replace does not occur, find returns npos and
// replace throws std::out_of_range, so a row can't end up testing an undamaged document unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Rows with two faults fix the order of the checks: id before name, name before coordinates,
// population before fortification. With longitude 200 and latitude null the complaint is about the
// type, so both types are checked before either range. Here 1.0 is refused as version and as tier,
// and an optional key set to null is an error, not a request for the default. The name rule is
// narrower than its message: apostrophe and comma are ASCII and still refused.
TEST(Cities, RefusesBadDocumentsWithTheFirstFailingCheck)
{
    const std::string good = city("wien");
    // The leading 0 and 100000 more make one entry too many. They are bare numbers, which would
    // give a type error once read as cities, so the message about the list shows that its length
    // is checked first.
    std::string manyList = R"({"schema_version": 1, "cities": [0)";
    for (int i = 1; i <= 100000; ++i)
        manyList += ", 0";
    manyList += "]}";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {document(good, "2"), "Unbekanntes Staedteschema"},
        {document(good, "1.0"), "Unbekanntes Staedteschema"},
        {document(good, R"("1")"), "Unbekanntes Staedteschema"},
        {R"({"cities": []})", "Unbekanntes Staedteschema"},
        {R"([1])", "Unbekanntes Staedteschema"},
        {R"({"schema_version": 1})", "Ungueltige Staedteliste"},
        {R"({"schema_version": 1, "cities": {}})", "Ungueltige Staedteliste"},
        {manyList, "Ungueltige Staedteliste"},
        {document(city("")), "Leere, zu lange oder doppelte Stadt-ID"},
        {document(city(std::string(65, 'x'))), "Leere, zu lange oder doppelte Stadt-ID"},
        {document(good + ", " + good), "Leere, zu lange oder doppelte Stadt-ID"},
        {document(replaced(city(""), "Wien", "")), "Leere, zu lange oder doppelte Stadt-ID"},
        {document(replaced(good, "Wien", "")), "Stadtname muss darstellbaren ASCII-Text enthalten"},
        {document(replaced(good, "Wien", std::string(81, 'a'))), "Stadtname muss darstellbaren ASCII-Text enthalten"},
        {document(replaced(good, "Wien", "K\u00f6ln")), "Stadtname muss darstellbaren ASCII-Text enthalten"},
        {document(replaced(good, "Wien", "L'Aquila")), "Stadtname muss darstellbaren ASCII-Text enthalten"},
        {document(replaced(good, "Wien", "Wien, Stadt")), "Stadtname muss darstellbaren ASCII-Text enthalten"},
        {document(replaced(replaced(good, "Wien", ""), "16.37", "200")), "Stadtname muss darstellbaren ASCII-Text enthalten"},
        {document(replaced(good, "16.37", R"("16.37")")), "Stadtkoordinaten muessen Zahlen sein"},
        {document(replaced(good, "48.21", "true")), "Stadtkoordinaten muessen Zahlen sein"},
        {document(replaced(replaced(good, "16.37", "200"), "48.21", "null")), "Stadtkoordinaten muessen Zahlen sein"},
        {document(replaced(good, "16.37", "180.5")), "Ungueltige Stadtkoordinaten"},
        {document(replaced(good, "16.37", "-181")), "Ungueltige Stadtkoordinaten"},
        {document(replaced(good, "48.21", "-90.01")), "Ungueltige Stadtkoordinaten"},
        {document(replaced(good, R"("tier": 0)", R"("tier": 3)")), "Ungueltige Stadt-Prioritaet"},
        {document(replaced(good, R"("tier": 0)", R"("tier": -1)")), "Ungueltige Stadt-Prioritaet"},
        {document(replaced(good, R"("tier": 0)", R"("tier": 1.0)")), "Ungueltige Stadt-Prioritaet"},
        {document(replaced(good, R"("tier": 0)", R"("tier": "1")")), "Ungueltige Stadt-Prioritaet"},
        {document(city("a", R"(, "population": 5000000.0)")), "Ungueltiger Stadtparameter: population"},
        {document(city("a", R"(, "population": 10000000001)")), "Ungueltiger Stadtparameter: population"},
        {document(city("a", R"(, "population": -1)")), "Ungueltiger Stadtparameter: population"},
        {document(city("a", R"(, "size_class": 0)")), "Ungueltiger Stadtparameter: size_class"},
        {document(city("a", R"(, "size_class": 5)")), "Ungueltiger Stadtparameter: size_class"},
        {document(city("a", R"(, "industry": 6)")), "Ungueltiger Stadtparameter: industry"},
        {document(city("a", R"(, "infrastructure": -1)")), "Ungueltiger Stadtparameter: infrastructure"},
        {document(city("a", R"(, "fortification": "2")")), "Ungueltiger Stadtparameter: fortification"},
        {document(city("a", R"(, "fortification": null)")), "Ungueltiger Stadtparameter: fortification"},
        {document(city("a", R"(, "fortification": 9, "population": 1.5)")), "Ungueltiger Stadtparameter: population"},
        {document(replaced(good, R"("capital": true)", R"("capital": "yes")")),
         "[json.exception.type_error.302] type must be boolean, but is string"},
        {document(replaced(good, R"("capital": true, )", "")), "[json.exception.out_of_range.403] key 'capital' not found"},
        {document(replaced(good, R"("id": "wien")", R"("id": 7)")), "[json.exception.type_error.302] type must be string, but is number"},
        {document("5"), "[json.exception.type_error.304] cannot use at() with number"},
        {"{", "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error while parsing object "
              "key - unexpected end of input; expected string literal"},
        {"/* c */ " + document(good), "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error "
                                      "while parsing value - invalid literal; last read: '/'"},
    };
    // Errors of the JSON library get the same prefix as the reader's own, so it is added once for
    // the whole table.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { loadText(c.text); }), "Ungueltige Staedtedaten: " + c.message) << c.text;
}

// The limits are inclusive: 180 and -90 pass as coordinates, as do 64 characters for an id and 80
// for a name. Coordinates may be written as integers, and an unknown key is ignored. The second
// city has none of the optional keys and so shows the defaults: 0 for population and
// fortification, 1 for the other three.
TEST(Cities, ReadsEveryFieldInFileOrderWithDefaults)
{
    const std::string longId(64, 'i');
    const std::string longName(80, 'n');
    const std::vector<City> cities = loadText(document(
        city("wien", R"(, "population": 10000000000, "size_class": 4, "industry": 0, "infrastructure": 5, )"
                     R"("fortification": 5, "unknown": [1])") +
        R"(, {"id": "sd", "name": "Saint-Denis", "longitude": 180, "latitude": -90, "capital": false, "tier": 2})" +
        R"(, {"id": "sp", "name": "St. Poelten", "longitude": -180.0, "latitude": 90, "capital": false, "tier": 1})" +
        R"(, {"id": ")" + longId + R"(", "name": ")" + longName +
        R"(", "longitude": 0, "latitude": 0, "capital": false, "tier": 1, "size_class": 2})"));
    ASSERT_EQ(cities.size(), 4u);
    const City& wien = cities[0];
    EXPECT_EQ(wien.id, "wien");
    EXPECT_EQ(wien.name, "Wien");
    EXPECT_EQ(wien.geography, (Point{16.37, 48.21}));
    EXPECT_TRUE(wien.capital);
    EXPECT_EQ(wien.tier, 0);
    // The value lies beyond a 32-bit int, so the field has to be wider than that to pass.
    EXPECT_EQ(wien.population, 10000000000LL);
    EXPECT_EQ(wien.sizeClass, 4);
    EXPECT_EQ(wien.industry, 0);
    EXPECT_EQ(wien.infrastructure, 5);
    EXPECT_EQ(wien.fortification, 5);

    const City& denis = cities[1];
    EXPECT_EQ(denis.name, "Saint-Denis");
    EXPECT_EQ(denis.geography, (Point{180.0, -90.0}));
    EXPECT_FALSE(denis.capital);
    EXPECT_EQ(denis.tier, 2);
    EXPECT_EQ(denis.population, 0);
    EXPECT_EQ(denis.sizeClass, 1);
    EXPECT_EQ(denis.industry, 1);
    EXPECT_EQ(denis.infrastructure, 1);
    EXPECT_EQ(denis.fortification, 0);

    EXPECT_EQ(cities[2].name, "St. Poelten");
    EXPECT_EQ(cities[2].geography, (Point{-180.0, 90.0}));
    EXPECT_EQ(cities[3].id, longId);
    EXPECT_EQ(cities[3].name, longName);
    EXPECT_EQ(cities[3].sizeClass, 2);
}

TEST(Cities, AcceptsAnEmptyListAndTheLargestOne)
{
    EXPECT_TRUE(loadText(document("")).empty());
    std::string list;
    // The counter gives each city its own id, since a repeated one would be refused. The comma is
    // left out before the first entry because JSON allows no empty place in a list.
    for (int i = 0; i < 100000; ++i)
        list += (i ? ", " : "") + city("c" + std::to_string(i));
    EXPECT_EQ(loadText(document(list)).size(), 100000u);
}

// A missing file is reported with the path at the end and without the usual prefix. For a file
// with bad content the path goes in front of the complete message of the stream reader.
TEST(Cities, FilePathsNameTheFile)
{
    test::TempFolder folder;
    const auto missing = folder.path() / "missing.json";
    EXPECT_EQ(errorOf([&] { loadCities(missing); }), "Staedtedaten nicht gefunden: " + missing.string());
    const auto bad = folder.write("cities.json", document(replaced(city("a"), "48.21", "91")));
    EXPECT_EQ(errorOf([&] { loadCities(bad); }),
              bad.string() + ": Ungueltige Staedtedaten: Ungueltige Stadtkoordinaten");
    const auto good = folder.write("good.json", document(city("a") + ", " + city("b")));
    const std::vector<City> cities = loadCities(good);
    ASSERT_EQ(cities.size(), 2u);
    EXPECT_EQ(cities[1].id, "b");
}

}  // namespace
}  // namespace kelmar
