/*
 * Tests how Army::load reads unit files and words its refusals. Most cases start from the valid
 * baseFile, change it with JSON Patch operations and compare the exact message that loadError
 * returns, so each refusal can be traced to its one or two edits. Further tests cover the
 * library's own errors, defaults, the largest accepted values, placement by longitude and
 * latitude, and loading from disk, where the path becomes part of the message.
 */
#include "Army.h"
#include "ArmyTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kelmar {
namespace {

using nlohmann::json;
using test::armyFrom;
using test::mapFromRows;

// Row 0: plain, plain, plain, mountain, plain; row 1 has water at column 1.
Map smallMap()
{
    return mapFromRows({"pppmp", "pwppp", "ppppp"});
}

// Unlike the tank type, this one can enter mountains, at cost 3, and its different id lets the
// base file hold two types.
json infantryType()
{
    json type = test::tankType("jaeger", 3);
    type["class"] = "infantry";
    type["costs"]["mountain"] = 3;
    return type;
}

// Must stay valid: the rule tests rely on their own edits being the only reason for a refusal.
// Unit 1 stands at column 0 and unit 2 at column 4 of row 0.
json baseFile()
{
    return test::unitFile({test::tankType(), infantryType()},
                          {test::unitEntry(1, 0, "panzer", {0, 0}), test::unitEntry(2, 1, "jaeger", {4, 0})});
}

// The path must exist in the document, otherwise the library throws while patching, before any
// loading is tried.
json replace(const std::string& path, json value)
{
    return {{"op", "replace"}, {"path", path}, {"value", std::move(value)}};
}

// Sets an object member whether or not it is there yet, so it suits optional keys such as strength
// and ammo.
json add(const std::string& path, json value)
{
    return {{"op", "add"}, {"path", path}, {"value", std::move(value)}};
}

json remove(const std::string& path)
{
    return {{"op", "remove"}, {"path", path}};
}

// The first type keeps the id panzer, because the units of the base file and of manyUnits refer to
// it. Counts of 32 and 33 lie on either side of the limit.
json manyTypes(int count)
{
    json types = json::array();
    for (int i = 0; i < count; ++i)
        types.push_back(test::tankType(i == 0 ? "panzer" : "typ" + std::to_string(i)));
    return types;
}

json manyUnits(int count)
{
    json units = json::array();
    // Row 2 shifts columns by one, so q from -1 to 3 covers its columns 0 to 4. Up to five units
    // get cells of their own; after that cells repeat, which is no matter for the list of 257, as
    // its length is refused first.
    for (int i = 0; i < count; ++i)
        units.push_back(test::unitEntry(i + 1, 0, "panzer", {i % 5 - 1, 2}));
    return units;
}

// Only std::runtime_error is caught. The JSON library's exceptions are not of that type, so one
// that the loader let through unchanged would escape and fail the test.
std::string loadError(const Map& map, const json& document)
{
    try {
        armyFrom(map, document);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    // Matches none of the expected messages, so a file that loads by mistake fails the comparison.
    return "no error";
}

// The edits are applied in order, and message leaves out the common prefix, which the test adds.
struct FileCase {
    std::vector<json> patch;
    std::string message;
};

// One character more than the longest accepted name.
const std::string name49(49, 'a');

class UnitFileRule : public testing::TestWithParam<FileCase> {};

TEST_P(UnitFileRule, RefusesWithItsMessage)
{
    const Map map = smallMap();
    // The list of edits becomes a JSON array, the form that patch expects; it returns a changed
    // copy of the base file.
    const json document = baseFile().patch(json(GetParam().patch));
    EXPECT_EQ(loadError(map, document), "Ungueltige Einheitendaten: " + GetParam().message);
}

// Numbers must be JSON integers: 1.0 and 3.0 are refused although whole. Cases with two faults fix
// the order of the checks, as a bad name is reported before a repeated id. The tank is refused at
// q 3 in row 0, a mountain, and at q 1 in row 1, which is water, while q 5 lies outside the five
// columns. Ammo 9 would do for a type, but is too much for this unit.
INSTANTIATE_TEST_SUITE_P(Cases, UnitFileRule, testing::Values(
    FileCase{{replace("/schema_version", 2)}, "Unbekanntes Einheitenschema"},
    FileCase{{replace("/schema_version", "1")}, "Unbekanntes Einheitenschema"},
    FileCase{{replace("/schema_version", 1.0)}, "Unbekanntes Einheitenschema"},
    FileCase{{remove("/schema_version")}, "Unbekanntes Einheitenschema"},
    FileCase{{replace("/types", json::array())}, "Ungueltige Einheitentypen"},
    FileCase{{replace("/types", manyTypes(33))}, "Ungueltige Einheitentypen"},
    FileCase{{replace("/types", json::object())}, "Ungueltige Einheitentypen"},
    FileCase{{replace("/types/0/name", "")}, "Einheitenname muss 1 bis 48 darstellbare Zeichen enthalten"},
    FileCase{{replace("/types/0/name", name49)}, "Einheitenname muss 1 bis 48 darstellbare Zeichen enthalten"},
    FileCase{{replace("/types/0/name", "Panzer_1")}, "Einheitenname muss 1 bis 48 darstellbare Zeichen enthalten"},
    FileCase{{replace("/types/0/name", 5)}, "Einheitenname muss 1 bis 48 darstellbare Zeichen enthalten"},
    FileCase{{replace("/types/0/id", "")}, "Doppelter oder leerer Einheitentyp"},
    FileCase{{replace("/types/1/id", "panzer")}, "Doppelter oder leerer Einheitentyp"},
    FileCase{{replace("/types/1/id", "panzer"), replace("/types/1/name", "")},
             "Einheitenname muss 1 bis 48 darstellbare Zeichen enthalten"},
    FileCase{{replace("/types/0/class", "ship")}, "Unbekannte Einheitenklasse"},
    FileCase{{replace("/types/0/movement", 0)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/types/0/movement", 21)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/types/0/movement", 3.0)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/types/0/movement", "3")}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/types/0/road_cost", 0)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/types/0/attack_soft", 51)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/types/0/attack_hard", 0)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/types/0/defense", 51)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/types/0/range", 9)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/types/0/ammo", 0)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/types/0/ammo", 101)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/types/0/costs/plain", 0)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/types/0/costs/forest", 21)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/types/0/costs/hills", 1.5)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/types/0/costs/water", 1)}, "M2-Bodeneinheiten koennen nicht ueber Wasser fahren"},
    FileCase{{replace("/operation_units", json::object())}, "Ungueltige Einheitenliste"},
    FileCase{{replace("/operation_units", manyUnits(257))}, "Ungueltige Einheitenliste"},
    FileCase{{replace("/operation_units/1/id", 0)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/operation_units/1/id", 100001)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/operation_units/1/id", 1)}, "Doppelte Einheiten-ID"},
    FileCase{{replace("/operation_units/1/id", 1), replace("/operation_units/1/name", "")},
             "Einheitenname muss 1 bis 48 darstellbare Zeichen enthalten"},
    FileCase{{replace("/operation_units/1/side", 2)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/operation_units/1/type", "kreuzer")}, "Unbekannter Einheitentyp: kreuzer"},
    FileCase{{add("/operation_units/1/strength", 0)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{add("/operation_units/1/strength", 11)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{add("/operation_units/0/ammo", 9)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{add("/operation_units/0/ammo", -1)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/operation_units/1/q", 100001)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/operation_units/1/q", -100001)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/operation_units/1/r", -1)}, "Ungueltiger Einheiten-Zahlenwert"},
    FileCase{{replace("/operation_units/1/q", 5)}, "Einheit auf unzugaenglichem Startfeld"},
    FileCase{{replace("/operation_units/0/q", 3)}, "Einheit auf unzugaenglichem Startfeld"},
    FileCase{{replace("/operation_units/0/q", 1), replace("/operation_units/0/r", 1)},
             "Einheit auf unzugaenglichem Startfeld"},
    FileCase{{replace("/operation_units/1/q", 0)}, "Mehrere Einheiten auf einem Feld"}));

// The JSON reader's own errors keep their wording behind the common prefix.
class UnitFileReaderError : public testing::TestWithParam<std::vector<json>> {};

TEST_P(UnitFileReaderError, CarriesTheReaderMessage)
{
    const Map map = smallMap();
    const std::string message = loadError(map, baseFile().patch(json(GetParam())));
    // Only the start is compared, since the rest of the text belongs to the JSON library.
    EXPECT_EQ(message.rfind("Ungueltige Einheitendaten: [json.exception.", 0), 0u) << message;
}

// These keys have no default, so leaving one out is an error of the reader, as is a type id that
// is not a string. Missing combat values are different: they are filled in.
INSTANTIATE_TEST_SUITE_P(Cases, UnitFileReaderError, testing::Values(
    std::vector<json>{remove("/types/0/id")},
    std::vector<json>{replace("/types/0/id", 7)},
    std::vector<json>{remove("/types/0/class")},
    std::vector<json>{remove("/types/0/movement")},
    std::vector<json>{remove("/types/0/costs/ice")},
    std::vector<json>{remove("/operation_units")},
    std::vector<json>{remove("/operation_units/0/side")},
    std::vector<json>{remove("/operation_units/0/r")}));

TEST(UnitFile, SyntaxErrorsAndCommentsAreReaderErrors)
{
    const Map map = smallMap();
    // The first text breaks off, the second is valid JSON but not an object, and the third has a
    // comment, which the parser does not accept by default.
    for (const std::string& text : std::vector<std::string>{"{", "[1]", "/* x */ " + baseFile().dump()}) {
        std::istringstream in(text);
        try {
            Army::load(map, in);
            // Records the failure without leaving the test, so the remaining texts are still
            // tried.
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Ungueltige Einheitendaten: [json.exception.", 0), 0u);
        }
    }
}

TEST(UnitFile, ReadsTypesAndUnitsWithDefaults)
{
    const Map map = smallMap();
    json document = baseFile();
    // These five keys may be missing from a type; the values expected for jaeger below are their
    // defaults, 7, 6, 6, 1 and 8.
    for (const char* key : {"attack_soft", "attack_hard", "defense", "range", "ammo"})
        document["types"][1].erase(key);
    document["operation_units"][0]["strength"] = 4;
    // A unit may start with no ammunition, although a type may not have a maximum of 0.
    document["operation_units"][0]["ammo"] = 0;
    const Army army = armyFrom(map, document);

    ASSERT_EQ(army.units().size(), 2u);
    const Unit& tank = army.units()[0];
    EXPECT_EQ(tank.name, "Einheit 1");
    EXPECT_EQ(tank.strength, 4);
    EXPECT_EQ(tank.ammo, 0);
    EXPECT_EQ(tank.remaining, 6);
    EXPECT_FALSE(tank.moved || tank.attacked);
    const UnitType& panzer = army.type(tank);
    EXPECT_EQ(panzer.kind, UnitClass::Tank);
    EXPECT_EQ(panzer.attackHard, 8);
    // Costs are indexed by terrain, and -1 marks ground the type cannot enter.
    EXPECT_EQ(panzer.costs[static_cast<int>(Terrain::Mountain)], -1);
    EXPECT_EQ(panzer.costs[static_cast<int>(Terrain::Wetland)], 3);

    const Unit& infantry = army.units()[1];
    EXPECT_EQ(infantry.position, (Hex{4, 0}));
    EXPECT_EQ(infantry.side, 1);
    EXPECT_EQ(infantry.strength, 10);
    EXPECT_EQ(infantry.ammo, 8);
    const UnitType& jaeger = army.type(infantry);
    EXPECT_EQ(jaeger.kind, UnitClass::Infantry);
    EXPECT_EQ(jaeger.attackSoft, 7);
    EXPECT_EQ(jaeger.attackHard, 6);
    EXPECT_EQ(jaeger.defense, 6);
    EXPECT_EQ(jaeger.range, 1);
    EXPECT_EQ(jaeger.maxAmmo, 8);
    // Compares addresses: find and at must return the stored unit itself, not a copy. An unknown
    // id gives a null pointer.
    EXPECT_EQ(army.find(2), &infantry);
    EXPECT_EQ(army.at({4, 0}), &infantry);
    EXPECT_EQ(army.find(3), nullptr);
}

TEST(UnitFile, AcceptsTheLimits)
{
    const Map map = smallMap();
    json document = baseFile();
    // Each value sits right at its limit: 32 types and a name of 48 characters. An empty unit list
    // is accepted too.
    document["types"] = manyTypes(32);
    document["types"][0]["name"] = std::string(48, 'Z');
    document["operation_units"] = json::array();
    EXPECT_TRUE(armyFrom(map, document).units().empty());
    // Spaces, digits, minus signs and dots are allowed in names, whereas the underscore is refused
    // in the cases above.
    document["types"][0]["name"] = "Panzer Typ -1.";
    document["operation_units"] = manyUnits(5);
    EXPECT_EQ(armyFrom(map, document).units().size(), 5u);
}

// Swaps operation_units for world_units, which are placed by longitude and latitude instead of q
// and r. The parameters are JSON values so that tests can also pass strings or null.
json worldFile(json longitude, json latitude)
{
    json document = baseFile();
    document["world_units"] = {{{"id", 7}, {"side", 0}, {"name", "Welt"}, {"type", "panzer"},
                                {"longitude", std::move(longitude)}, {"latitude", std::move(latitude)}}};
    document.erase("operation_units");
    return document;
}

TEST(UnitFile, PlacesWorldUnitsByGeography)
{
    const Map world = mapFromRows({"pppp", "pppp", "pppp"}, {}, test::MapKind::World);
    const Army army = armyFrom(world, worldFile(90.0, 0));
    ASSERT_EQ(army.units().size(), 1u);
    EXPECT_EQ(army.units()[0].position, world.hexAtGeography({90.0, 0.0}));
    // Longitudes 180 and -180 name the same meridian, so both must lead to the same cell.
    EXPECT_EQ(armyFrom(world, worldFile(180, 30)).units()[0].position,
              armyFrom(world, worldFile(-180, 30)).units()[0].position);
}

TEST(UnitFile, RefusesBadWorldCoordinates)
{
    const Map world = mapFromRows({"pppp", "pppp", "pppp"}, {}, test::MapKind::World);
    // The first two cases have the wrong JSON type, the others a number out of range. 180.5 shows
    // that fractions count, as the limit itself is accepted above.
    const struct {
        json longitude;
        json latitude;
        std::string message;
    } cases[] = {
        {"10", 0, "Geokoordinaten muessen Zahlen sein"},
        {10, nullptr, "Geokoordinaten muessen Zahlen sein"},
        {180.5, 0, "Ungueltige Einheiten-Geokoordinate"},
        {-181, 0, "Ungueltige Einheiten-Geokoordinate"},
        // The latitude has no rule of its own; the map refuses it.
        {0, 91, "Ungueltige Geokoordinaten"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loadError(world, worldFile(c.longitude, c.latitude)), "Ungueltige Einheitendaten: " + c.message)
            << c.longitude << " " << c.latitude;
}

// Gives each test a directory of its own. The test name in the path keeps the tests of this
// fixture apart, and TearDown deletes the directory even after a failed assertion.
class UnitFileOnDisk : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("kelmar-units-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(UnitFileOnDisk, PrefixesThePath)
{
    const Map map = smallMap();
    const std::filesystem::path path = folder_ / "units.json";
    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before load opens it.
    std::ofstream(path) << baseFile().patch(json::array({replace("/operation_units/1/id", 1)})).dump();
    try {
        Army::load(map, path);
        FAIL();
    } catch (const std::runtime_error& error) {
        // Loading by path puts the path in front of the message that the stream version gives.
        EXPECT_EQ(std::string(error.what()), path.string() + ": Ungueltige Einheitendaten: Doppelte Einheiten-ID");
    }
    // Opening the file again discards the refused content, so the same path now holds a valid
    // document.
    std::ofstream(path) << baseFile().dump();
    EXPECT_EQ(Army::load(map, path).units().size(), 2u);
}

TEST_F(UnitFileOnDisk, MissingFileNamesThePath)
{
    const Map map = smallMap();
    // The directory exists but this file is never written. The message then ends with the path and
    // lacks the usual prefix, since no data was read.
    const std::filesystem::path path = folder_ / "fehlt.json";
    try {
        Army::load(map, path);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Einheitendaten fehlen: " + path.string());
    }
}

}  // namespace
}  // namespace kelmar
