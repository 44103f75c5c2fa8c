#include "Client.h"

namespace kelmar {

std::optional<Map> Client::gameGrid(const Map& map)
{
    if (!map.isWorld())
        return std::nullopt;
    // Grid hexes get the aspect a world map shows at the closest zoom.
    const double ratio = worldVerticalScale(map.height(), Camera::maxScale) /
                         (map.height() * sqrt3 / map.width());
    return Map::regularWorld(map, ratio);
}

Client::Client(Map source, std::vector<City> cityList)
    : map(std::move(source)), regularMap(gameGrid(map)), cities(std::move(cityList))
{
    fit();
}

Client::Client(Map source, std::optional<Map> grid, std::vector<City> cityList)
    : map(std::move(source)), regularMap(std::move(grid)), cities(std::move(cityList))
{
    fit();
}

Camera Client::gameCameraOf(const Camera& main) const
{
    Camera result = main;
    const Point unit = gameMap().sourcePoint({1.0, 1.0});
    result.horizontalScale *= unit.x;
    result.verticalScale *= unit.y;
    return result;
}

std::size_t Client::riverSourceOf(std::size_t edge) const
{
    if (!regularMap)
        return edge;
    const std::vector<std::uint32_t>& sources = regularMap->riverSources(edge);
    for (std::uint32_t source : sources) {
        // The map indexes each of its river edges by its cells, so this is the bridge between them.
        if (map.rivers()[source].bridge)
            return source;
    }
    return sources.empty() ? 0 : sources.front();
}

}  // namespace kelmar
