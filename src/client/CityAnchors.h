#pragma once

#include "Hex.h"
#include "Map.h"
#include "UrbanAreas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace kelmar {

// The world position of a geographic point on a world map, in the map's own world units.
inline Point cityProjection(const Map& map, Point geography)
{
    return {map.width() * (180.0 + geography.x) * sqrt3 / 360.0,
            (map.height() * (90.0 - geography.y) / 180.0 - 0.5) * 1.5};
}

// For every urban centre, the built-up field of its own area nearest to its coordinates. A
// centre standing on water may reach farther, so that a port city still finds its land.
inline std::vector<std::optional<Hex>> cityTileAnchors(const Map& map, const UrbanAreas& areas)
{
    const std::vector<City>& centers = areas.cities();
    std::vector<std::optional<Hex>> anchors(centers.size());
    if (!map.isWorld() || areas.gridWidth() != map.width() || areas.gridHeight() != map.height())
        return anchors;

    struct Target {
        Hex home;
        int limit = 2;
        Point world;
        double best = std::numeric_limits<double>::infinity();
        std::uint64_t bestKey = 0;
    };
    std::vector<Target> targets;
    targets.reserve(centers.size());
    for (const City& center : centers) {
        Target target;
        target.home = map.hexAtGeography(center.geography);
        target.limit = map.at(target.home).terrain == Terrain::Water ? 4 : 2;
        target.world = cityProjection(map, center.geography);
        targets.push_back(target);
    }

    const int width = map.width();
    areas.cells().forEach([&](std::uint64_t key, std::int32_t center) {
        if (center < 0)
            return;
        const int row = static_cast<int>(key / static_cast<std::uint64_t>(width));
        const int column = static_cast<int>(key % static_cast<std::uint64_t>(width));
        const Hex field{column - (map.offsetRows() ? row / 2 : 0), row};
        if (map.at(field).terrain != Terrain::City)
            return;
        Target& target = targets[static_cast<std::size_t>(center)];
        int steps = distance(field, target.home);
        for (const int shift : {-width, width})
            steps = std::min(steps, distance({field.q + shift, field.r}, target.home));
        if (steps > target.limit)
            return;
        const Point p = hexToWorld(field);
        const double dx = std::remainder(p.x - target.world.x, width * sqrt3);
        const double dy = p.y - target.world.y;
        const double score = dx * dx + dy * dy;
        // The key decides ties, so the hash map's order never shows in the result.
        if (score < target.best || (score == target.best && key < target.bestKey)) {
            target.best = score;
            target.bestKey = key;
            anchors[static_cast<std::size_t>(center)] = field;
        }
    });
    return anchors;
}

}  // namespace kelmar
