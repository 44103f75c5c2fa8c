#pragma once

#include "Army.h"
#include "Map.h"
#include "WorldGenerator.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace kelmar::bench {

// The game grid, derived with the ratio the client uses from the world map named by
// KELMAR_BENCH_WORLD, or else from a synthetic world of 8000 x 4000 cells with a million
// river edges.
inline const Map& gameGrid()
{
    static const Map grid = [] {
        const char* path = std::getenv("KELMAR_BENCH_WORLD");
        std::istringstream synthetic(path ? std::string() : WorldGenerator(8000, 4000, 20261220).json());
        const Map source = path ? Map::load(std::filesystem::path(path)) : Map::load(synthetic);
        const double ratio = (1.0 / 0.666425773136049) / (source.height() * sqrt3 / source.width());
        return Map::regularWorld(source, ratio);
    }();
    return grid;
}

inline nlohmann::json benchType(const std::string& id, int movement)
{
    return {{"id", id}, {"name", "Typ " + id}, {"class", "tank"}, {"movement", movement}, {"road_cost", 1},
            {"costs", {{"plain", 1}, {"forest", 2}, {"hills", 2}, {"mountain", 3}, {"city", 1},
                       {"water", nullptr}, {"farmland", 1}, {"wetland", 2}, {"desert", 1}, {"ice", 2},
                       {"scrub", 1}}}};
}

// Placed by geography, which the grid maps back onto the same cells.
inline nlohmann::json worldUnit(const Map& map, int id, int side, const std::string& type, Hex at)
{
    const Point where = map.geography(at);
    return {{"id", id}, {"side", side}, {"name", "Einheit " + std::to_string(id)}, {"type", type},
            {"longitude", where.x}, {"latitude", where.y}};
}

// The first land cell at or east of a geographic position.
inline Hex landAt(const Map& map, Point longitudeLatitude)
{
    Hex cell = map.hexAtGeography(longitudeLatitude);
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
