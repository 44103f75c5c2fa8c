#pragma once

#include "Army.h"
#include "Map.h"

#include <nlohmann/json.hpp>

#include <random>
#include <sstream>
#include <string>

namespace kelmar::bench {

// A world-sized map of random terrain runs with scattered river edges, 8000 x 4000 cells.
inline const Map& generatedWorld()
{
    static const Map world = [] {
        constexpr int width = 8000;
        constexpr int height = 4000;
        std::mt19937 random(2026);
        // Mostly land, some water, hills, forest and mountains: "pfhmcwasdib".
        const std::string weighted = "ppppppaaaaffffhhmwwwwsb";
        std::ostringstream out;
        out << R"({"schema_version":3,"width":)" << width << R"(,"height":)" << height
            << R"(,"name":"Generierte Welt","layout":"odd-r","wrap_horizontal":true,"kind":"world","terrain_rows":[)";
        for (int r = 0; r < height; ++r) {
            out << (r ? ",\"" : "\"");
            for (int c = 0; c < width;) {
                const int run = std::min(width - c, 1 + static_cast<int>(random() % 12));
                out << weighted[random() % weighted.size()] << run;
                c += run;
            }
            out << '"';
        }
        // River edges to the east on about one cell in fifty, none in the last row.
        out << R"(],"river_edges":[],"river_rows":[)";
        for (int r = 0; r < height; ++r) {
            out << (r ? ",\"" : "\"");
            for (int c = 0; c < width;) {
                const bool river = r + 1 < height && random() % 25 == 0;
                const int run = std::min(width - c, 1 + static_cast<int>(random() % (river ? 3 : 100)));
                out << (river ? 'b' : 'a') << run;
                c += run;
            }
            out << '"';
        }
        out << "]}";
        std::istringstream in(out.str());
        return Map::load(in);
    }();
    return world;
}

inline nlohmann::json benchType(const std::string& id, int movement)
{
    return {{"id", id}, {"name", "Typ " + id}, {"class", "tank"}, {"movement", movement}, {"road_cost", 1},
            {"costs", {{"plain", 1}, {"forest", 2}, {"hills", 2}, {"mountain", 3}, {"city", 1},
                       {"water", nullptr}, {"farmland", 1}, {"wetland", 2}, {"desert", 1}, {"ice", 2},
                       {"scrub", 1}}}};
}

// Placed by geography, so that the unit file reads them back onto the given cells.
inline nlohmann::json worldUnit(const Map& map, int id, int side, const std::string& type, Hex at)
{
    const Point where = map.geography(at);
    return {{"id", id}, {"side", side}, {"name", "Einheit " + std::to_string(id)}, {"type", type},
            {"longitude", where.x}, {"latitude", where.y}};
}

// The nearest land cell east of `from` in the same row.
inline Hex landNear(const Map& map, Hex from)
{
    Hex cell = from;
    while (map.at(cell).terrain == Terrain::Water)
        cell = *map.canonical({cell.q + 1, cell.r});
    return cell;
}

inline Army loadArmy(const Map& map, const nlohmann::json& types, const nlohmann::json& units)
{
    std::istringstream in(nlohmann::json{{"schema_version", 1}, {"types", types}, {"world_units", units}}.dump());
    return Army::load(map, in);
}

}  // namespace kelmar::bench
