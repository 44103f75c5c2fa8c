#pragma once

#include "Army.h"
#include "ArmyRiverCells.h"
#include "FlatHashMap.h"
#include "Hex.h"
#include "Map.h"

#include <cstdint>
#include <functional>
#include <queue>
#include <tuple>
#include <vector>

namespace kelmar {

// Movement cost from each cell to the nearest of a set of goals, for one unit type.
//
// The search for one unit stops when it pops the unit's own cell or after popLimit pops, so
// what a unit sees depends on where it stands. This object runs the search once for every unit
// of a type with the same goals: it only ever runs further, and it remembers at which pop each
// distance was set, so a unit reads the distances exactly as its own search would have left them.
class GoalDistances {
public:
    static constexpr int popLimit = 25000;
    static constexpr int unreached = 1000000;

    GoalDistances(const Map& map, const RiverCells& rivers, const UnitType& type, const std::vector<Hex>& goals);

    // The number of pops after which the search of a unit standing on `start` stops.
    int stopFor(Hex start);
    // The distance of `cell` as the search stood after `pops` pops, or unreached.
    int distance(Hex cell, int pops) const;

private:
    static constexpr std::uint32_t none = 0xffffffffu;

    // One change of a cell's distance, made while expanding pop number `pop` (-1 for goals).
    struct Setting {
        int pop;
        int value;
        std::uint32_t earlier;
    };
    struct Cell {
        std::uint32_t latest = none;
        int settled = -1;
    };
    using Entry = std::tuple<int, int, int>;

    void set(Hex cell, int value, int pop);
    void expand(Hex cell, int cost, int pop);

    const Map* map_;
    const RiverCells* rivers_;
    UnitType type_;
    FlatHashMap<Cell> cells_;
    std::vector<Setting> settings_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open_;
    int pops_ = 0;
};

}  // namespace kelmar
