#pragma once

#include "Cities.h"
#include "FlatHashMap.h"
#include "Hex.h"
#include "Map.h"
#include "UrbanAreas.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace kelmar {

// The client's city list and everything derived from it at start-up, index by index.
struct CityAssembly {
    std::vector<City> cities;
    std::vector<std::uint32_t> urbanCityIndices;  // per urban centre
    std::vector<std::optional<Hex>> cityAnchors;  // world-map field of each city
    std::vector<Point> cityCenters;               // world position of each anchored city's game field
    FlatHashMap<std::uint32_t> cityFields;        // cityFieldKey of a game field to city index
    std::vector<std::optional<Point>> cityShore;  // land next to unanchored cities on water
};

// Key of a game field in cityFields: row-major over the game map's storage columns.
inline std::uint64_t cityFieldKey(const Map& game, Hex field)
{
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(field.r) * game.width() + game.column(field));
}

// Merges the urban centres into the city file's list and applies the parameter file; the cities
// are not placed yet, so this needs no map.
CityAssembly listCities(std::vector<City> cities, const UrbanAreas& urbanAreas,
                        const std::filesystem::path& parameterFile);

// Places the listed cities as assembleCities does.
void placeListedCities(CityAssembly& listed, const Map& map, const Map& game, const UrbanAreas& urbanAreas);

// Merges the urban centres into the city file's list, applies the parameter file and places
// the cities on the displayed map and on the game map (the displayed map where there is no
// game grid). Throws "Mehrere Staedte auf einem Stadtfeld" when two cities share a game field.
CityAssembly assembleCities(const Map& map, const Map& game, std::vector<City> cities,
                            const UrbanAreas& urbanAreas, const std::filesystem::path& parameterFile);

}  // namespace kelmar
