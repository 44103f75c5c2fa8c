#pragma once

#include "Army.h"
#include "Map.h"
#include "support/SyntheticWorld.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace kelmar::bench {

// The game grid derived from a synthetic world of 8000 x 4000 cells with a million river
// edges, with the ratio the client uses.
inline const Map& gameGrid()
{
    static const Map grid = [] {
        std::istringstream in(SyntheticWorld(8000, 4000, 1000000).json());
        const Map source = Map::load(in);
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

// The first land cell at or east of the given column of a row.
inline Hex landFrom(const Map& map, int column, int row)
{
    Hex cell = map.hexAt(column, row);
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
