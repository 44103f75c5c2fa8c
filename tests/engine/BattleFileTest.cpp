/*
 * Tests how Battle::load reads the operation file and which message it gives for each kind of bad
 * input. Most cases start from the valid document of operationFile(), change it with a JSON patch,
 * write it to a temporary folder and compare the text of the exception. The engine's own checks
 * must give exact messages, while errors of the JSON library are recognised by their prefix. A
 * world map takes its values from a separate section of the same file.
 */
#include "Battle.h"
#include "BattleTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kelmar {
namespace {

using nlohmann::json;
using test::unitEntry;

// Valid for the fixture's map and armies: neither objective lies on water or under a Blue unit.
// The patches below rely on this order, with Nordhof at index 0 and Suedhof at index 1.
json operationFile()
{
    return {{"schema_version", 1},
            {"operation", {{"round_limit", 12}, {"seed", 99},
                           {"objectives", {{{"name", "Nordhof"}, {"q", 3}, {"r", 0}},
                                           {{"name", "Suedhof"}, {"q", 2}, {"r", 2}}}}}}};
}

// Returns one JSON Patch operation; the path is a JSON Pointer such as
// "/operation/objectives/0/q".
json replace(const std::string& path, json value)
{
    return {{"op", "replace"}, {"path", path}, {"value", std::move(value)}};
}

json remove(const std::string& path)
{
    return {{"op", "remove"}, {"path", path}};
}

// Up to eight distinct land cells without Blue units.
json objectives(int count)
{
    // Row 2 starts at q = -1, because column = q + r / 2. The list leaves out the water at (3, 1)
    // and the Blue start at (0, 0). A ninth objective would repeat the first cell.
    const Hex cells[] = {{-1, 2}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}, {1, 0}};
    json list = json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"name", "Ziel " + std::to_string(i)}, {"q", cells[i % 8].q}, {"r", cells[i % 8].r}});
    return list;
}

// Gives each test a folder of its own and turns the outcome of a load into a string, so that
// refusals and successes can be compared in the same way.
class OperationFile : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("kelmar-battles-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Names of parameterised tests contain a slash, as in "RefusesWithItsMessage/0", so more
        // than one folder level may have to be created.
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path write(const std::string& text)
    {
        const std::filesystem::path path = folder_ / "battles.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed to the loader.
        std::ofstream(path) << text;
        return path;
    }

    std::string loadError(const Map& map, const std::string& text)
    {
        // The default army has a Blue unit at (0, 0) and one of the other side on Nordhof at (3,
        // 0).
        return loadError(map, test::gaugeArmy(map, {unitEntry(1, 0, "messer", {0, 0}), unitEntry(2, 1, "messer", {3, 0})}),
                         text);
    }

    std::string loadError(const Map& map, const Army& army, const std::string& text)
    {
        // Catching std::exception covers the loader's own errors as well as those of the JSON
        // library.
        try {
            Battle::load(map, army, write(text));
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no error";
    }

    // Row 1 has water at column 3.
    const Map map_ = test::mapFromRows({"pppp", "pppw", "pppp"});
    std::filesystem::path folder_;
};

TEST_F(OperationFile, ReadsTheOperationSection)
{
    const Army army = test::gaugeArmy(map_, {unitEntry(1, 0, "messer", {0, 0}), unitEntry(2, 1, "messer", {3, 0})});
    json document = operationFile();
    // The value has the wrong type on purpose: an operational map must load without looking into
    // the world section.
    document["world"] = {{"round_limit", "kaputt"}};
    const Battle battle = Battle::load(map_, army, write(document.dump()));
    EXPECT_EQ(battle.roundLimit(), 12);
    EXPECT_EQ(battle.round(), 1);
    ASSERT_EQ(battle.objectives().size(), 2u);
    EXPECT_EQ(battle.objectives()[0].name, "Nordhof");
    EXPECT_EQ(battle.objectives()[1].position, (Hex{2, 2}));
    // No unit stands on this cell, so side 1 holds the objective from the start without occupying
    // it.
    EXPECT_EQ(battle.objectives()[1].owner, 1);
    EXPECT_EQ(battle.status(), "RUNDE 1/12 - BLAU");
}

TEST_F(OperationFile, MissingFileHasNoPath)
{
    const Army army = test::gaugeArmy(map_, {unitEntry(1, 0, "messer", {0, 0})});
    try {
        Battle::load(map_, army, folder_ / "fehlt.json");
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Szenariodaten fehlen");
    }
}

// The operations are applied in order to a fresh operationFile(). The message is the expected
// exception text, or "no error" if the document must load.
struct FileCase {
    std::vector<json> patch;
    std::string message;
};

class OperationFileRule : public OperationFile, public testing::WithParamInterface<FileCase> {};

TEST_P(OperationFileRule, RefusesWithItsMessage)
{
    // The vector is converted to a JSON array, since patch() expects a list even for a single
    // operation.
    EXPECT_EQ(loadError(map_, operationFile().patch(json(GetParam().patch)).dump()), GetParam().message);
}

// The cases go from the schema through the values to the objectives. Whole numbers must be stored
// as integers, so 1.0 and 5.0 are refused. Nine objectives fail on their number, although the
// ninth also repeats a cell. For Nordhof, q = 4 is off the map, r = 1 is water, and q = 0 puts it
// under the Blue unit while side 1 should own it. The last case loads with the upper limits: 1000
// rounds, seed 4294967295 and eight objectives.
INSTANTIATE_TEST_SUITE_P(Cases, OperationFileRule, testing::Values(
    FileCase{{replace("/schema_version", 2)}, "Unbekanntes Szenarioschema"},
    FileCase{{replace("/schema_version", "1")}, "Unbekanntes Szenarioschema"},
    FileCase{{replace("/schema_version", 1.0)}, "Unbekanntes Szenarioschema"},
    FileCase{{remove("/schema_version")}, "Unbekanntes Szenarioschema"},
    FileCase{{replace("/operation/round_limit", 0)}, "Ungueltige Szenariowerte"},
    FileCase{{replace("/operation/round_limit", 1001)}, "Ungueltige Szenariowerte"},
    FileCase{{replace("/operation/round_limit", 5.0)}, "Ungueltige Szenariowerte"},
    FileCase{{replace("/operation/seed", -1)}, "Ungueltige Szenariowerte"},
    FileCase{{replace("/operation/seed", 4294967296)}, "Ungueltige Szenariowerte"},
    FileCase{{replace("/operation/seed", "7")}, "Ungueltige Szenariowerte"},
    FileCase{{replace("/operation/objectives", json::object())}, "Ungueltige Szenariowerte"},
    FileCase{{replace("/operation/objectives", objectives(9))}, "Ungueltige Szenariowerte"},
    FileCase{{replace("/operation/objectives", json::array())}, "Ungueltiges Szenario"},
    FileCase{{replace("/operation/objectives/0/q", 3.0)}, "Ungueltige Zielkoordinaten"},
    FileCase{{replace("/operation/objectives/0/r", "0")}, "Ungueltige Zielkoordinaten"},
    FileCase{{replace("/operation/objectives/0/q", 3000000000)}, "Ungueltige Zielkoordinaten"},
    FileCase{{replace("/operation/objectives/0/q", 4)}, "Ungueltiges Szenarioziel"},
    FileCase{{replace("/operation/objectives/0/r", 1)}, "Ungueltiges Szenarioziel"},
    FileCase{{replace("/operation/objectives/1/name", "")}, "Ungueltiges Szenarioziel"},
    FileCase{{replace("/operation/objectives/1/q", 3), replace("/operation/objectives/1/r", 0)},
             "Ungueltiges Szenarioziel"},
    FileCase{{replace("/operation/objectives/0/q", 0)}, "Startbelegung widerspricht Zielbesitzer"},
    FileCase{{replace("/operation/round_limit", 1000), replace("/operation/seed", 4294967295),
              replace("/operation/objectives", objectives(8))}, "no error"}));

// The JSON reader's own errors pass through with the reader's wording.
class OperationFileReaderError : public OperationFile, public testing::WithParamInterface<std::string> {};

TEST_P(OperationFileReaderError, PassesTheReaderMessage)
{
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix. The
    // rest of the wording belongs to the library and isn't fixed here.
    EXPECT_EQ(loadError(map_, GetParam()).rfind("[json.exception.", 0), 0u) << GetParam();
}

// Covers broken syntax, a comment, which the parser doesn't accept, missing keys and a name of the
// wrong type. These get no message of the engine's own, unlike a missing schema version.
INSTANTIATE_TEST_SUITE_P(Cases, OperationFileReaderError, testing::Values(
    std::string("{"),
    "/* Kommentar */ " + operationFile().dump(),
    operationFile().patch(json::array({remove("/operation")})).dump(),
    operationFile().patch(json::array({remove("/operation/seed")})).dump(),
    operationFile().patch(json::array({remove("/operation/objectives/0/name")})).dump(),
    operationFile().patch(json::array({replace("/operation/objectives/0/name", 5)})).dump(),
    operationFile().patch(json::array({remove("/operation/objectives/0/q")})).dump()));

TEST_F(OperationFile, WorldMapsReadTheWorldSectionByGeography)
{
    const Map world = test::mapFromRows({"pppp", "pppp", "pppp"}, {}, test::MapKind::World);
    // Written out because unitFile() fills "operation_units"; a world map takes its units from
    // "world_units", which may be empty.
    const json units = {{"schema_version", 1}, {"types", json::array({test::gaugeType()})},
                        {"world_units", json::array()}};
    const Army army = test::armyFrom(world, units);
    json document = operationFile();
    // The operation section stays in the document with 12 rounds, so a limit of 5 shows which
    // section was read. Seed 0 is accepted.
    document["world"] = {{"round_limit", 5}, {"seed", 0},
                         {"objectives", {{{"name", "Wien"}, {"longitude", 16.4}, {"latitude", 48.2}}}}};
    const Battle battle = Battle::load(world, army, write(document.dump()));
    EXPECT_EQ(battle.roundLimit(), 5);
    ASSERT_EQ(battle.objectives().size(), 1u);
    EXPECT_EQ(battle.objectives()[0].position, world.hexAtGeography({16.4, 48.2}));

    // A number in quotes isn't converted; the library's type error comes through.
    document["world"]["objectives"][0]["latitude"] = "48";
    EXPECT_EQ(loadError(world, army, document.dump()).rfind("[json.exception.", 0), 0u);
}

}  // namespace
}  // namespace kelmar
