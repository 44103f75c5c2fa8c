/*
 * Builds maps and armies for the tests from short descriptions. Each helper writes a JSON document
 * and sends its text through the engine's own loader, so test data has to satisfy the same rules
 * as a real file. A map comes first, since armyFrom() loads the units against it.
 */
#pragma once

#include "Army.h"
#include "Map.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace kelmar::test {

// Names the two neighbouring cells on either side of the river in axial coordinates. Leaving out
// the last value gives a river without a bridge.
struct TestRiver {
    Hex a;
    Hex b;
    bool bridge = false;
};

// Wrapping and World both join the east and west edges; World also sets the map's kind to "world".
enum class MapKind { Operational, Wrapping, World };

// Rows of terrain letters "pfhmcwasdib" by column; an upper-case letter adds a road, and an
// upper-case W is a bridge cell on water. Odd-r layout, so that the map may wrap.
inline Map mapFromRows(const std::vector<std::string>& rows, const std::vector<TestRiver>& rivers = {},
                       MapKind kind = MapKind::Operational)
{
    // A letter's position here is cast to Terrain, so the order must follow that enum, and rows
    // may use only these letters in either case.
    const std::string letters = "pfhmcwasdib";
    nlohmann::json tiles = nlohmann::json::array();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            const char letter = rows[r][c];
            const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
            // Converts column to axial q: column 2 in row 3 gives q = 2 - 3 / 2 = 1.
            nlohmann::json tile = {{"q", c - r / 2}, {"r", r},
                                   {"terrain", terrainId(static_cast<Terrain>(letters.find(lower)))}};
            if (letter != lower)
                tile["road"] = true;
            // The upper-case letter has already set the road, so a W cell carries both flags, as a
            // crossing over water requires.
            if (letter == 'W')
                tile["bridge"] = true;
            tiles.push_back(tile);
        }
    }
    nlohmann::json edges = nlohmann::json::array();
    for (const TestRiver& river : rivers)
        edges.push_back({{"a", {{"q", river.a.q}, {"r", river.a.r}}},
                         {"b", {{"q", river.b.q}, {"r", river.b.r}}},
                         {"bridge", river.bridge}});
    // The width is taken from the first row, so there must be at least one row and the others
    // should be as long.
    const nlohmann::json document = {
        {"schema_version", 1}, {"width", rows.front().size()}, {"height", rows.size()},
        {"name", "Testkarte"}, {"layout", "odd-r"}, {"wrap_horizontal", kind != MapKind::Operational},
        {"kind", kind == MapKind::World ? "world" : "operational"},
        {"tiles", tiles}, {"river_edges", edges}};
    std::istringstream in(document.dump());
    return Map::load(in);
}

// A tank type: plain, city, farmland, desert, scrub 1; forest, hills, ice 2; wetland 3;
// mountain and water impassable.
inline nlohmann::json tankType(const std::string& id = "panzer", int movement = 6)
{
    // A null cost means that the terrain can't be entered; UnitType stores it as -1.
    return {{"id", id}, {"name", "Kampfpanzer"}, {"class", "tank"}, {"movement", movement},
            {"road_cost", 1}, {"attack_soft", 7}, {"attack_hard", 8}, {"defense", 6},
            {"range", 1}, {"ammo", 8},
            {"costs", {{"plain", 1}, {"forest", 2}, {"hills", 2}, {"mountain", nullptr},
                       {"city", 1}, {"water", nullptr}, {"farmland", 1}, {"wetland", 3},
                       {"desert", 1}, {"ice", 2}, {"scrub", 1}}}};
}

inline nlohmann::json unitEntry(int id, int side, const std::string& type, Hex at)
{
    return {{"id", id}, {"side", side}, {"name", "Einheit " + std::to_string(id)},
            {"type", type}, {"q", at.q}, {"r", at.r}};
}

inline nlohmann::json unitFile(nlohmann::json types, nlohmann::json units)
{
    // Units go under "operation_units". A world map reads another key, so tests for one write
    // their own document.
    return {{"schema_version", 1}, {"types", std::move(types)}, {"operation_units", std::move(units)}};
}

inline Army armyFrom(const Map& map, const nlohmann::json& document)
{
    std::istringstream in(document.dump());
    return Army::load(map, in);
}

}  // namespace kelmar::test
