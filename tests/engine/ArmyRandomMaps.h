#pragma once

#include "ArmyTestSupport.h"

#include <array>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kelmar::test {

inline Map randomMap(std::mt19937& random, int width, int height, bool wrap)
{
    // Mostly open ground, some forest and hills, a little mountain, water and wetland.
    const std::string letters = "ppppppaaffhhbmwsdiPC";
    std::vector<std::string> rows(height, std::string(width, 'p'));
    for (std::string& row : rows)
        for (char& cell : row)
            cell = letters[random() % letters.size()];
    std::vector<TestRiver> rivers;
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> seen;
    for (int i = 0; i < width * height / 6; ++i) {
        const int r = static_cast<int>(random() % height);
        const int c = static_cast<int>(random() % width);
        const Hex a{c - r / 2, r};
        // East, south-west or south-east, so that each pair comes up in one order only.
        const Hex b = neighbors(a)[std::array<int, 3>{0, 4, 5}[random() % 3]];
        const int bc = b.q + b.r / 2;
        if (b.r >= height || bc < 0 || bc >= width || !seen.insert({{a.q, a.r}, {b.q, b.r}}).second)
            continue;
        const bool land = rows[r][c] != 'w' && rows[b.r][bc] != 'w';
        rivers.push_back({a, b, land && random() % 4 == 0});
    }
    return mapFromRows(rows, rivers, wrap ? MapKind::Wrapping : MapKind::Operational);
}

inline UnitType randomType(std::mt19937& random)
{
    UnitType type;
    type.roadCost = 1 + static_cast<int>(random() % 3);
    for (int& cost : type.costs)
        cost = random() % 6 == 0 ? -1 : 1 + static_cast<int>(random() % 5);
    type.costs[static_cast<int>(Terrain::Water)] = -1;
    return type;
}

// The unit file entry of a type, as a tank with the default attack values.
inline nlohmann::json typeJson(const UnitType& type, const std::string& id, int movement)
{
    nlohmann::json costs;
    for (int t = 0; t < terrainCount; ++t) {
        const int cost = type.costs[static_cast<std::size_t>(t)];
        costs[std::string(terrainId(static_cast<Terrain>(t)))] = cost < 0 ? nlohmann::json(nullptr) : nlohmann::json(cost);
    }
    return {{"id", id}, {"name", "Typ " + id}, {"class", "tank"}, {"movement", movement},
            {"road_cost", type.roadCost}, {"costs", costs}};
}

}  // namespace kelmar::test
