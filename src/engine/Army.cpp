#include "Army.h"

#include "ArmyAdjacent.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <stdexcept>
#include <tuple>

namespace kelmar {

namespace {

MoveResult refused(const char* message)
{
    return {false, message, {}, 0};
}

}  // namespace

const Unit* Army::find(int id) const
{
    for (const Unit& unit : units_)
        if (unit.id == id)
            return &unit;
    return nullptr;
}

Unit* Army::findMutable(int id)
{
    return const_cast<Unit*>(find(id));
}

const Unit* Army::at(Hex h) const
{
    for (const Unit& unit : units_)
        if (unit.position == h)
            return &unit;
    return nullptr;
}

const UnitType& Army::type(const Unit& unit) const
{
    if (unit.type < 0 || static_cast<std::size_t>(unit.type) >= types_.size())
        throw std::out_of_range("Unbekannter Einheitentyp");
    return types_[static_cast<std::size_t>(unit.type)];
}

int Army::terrainCost(const UnitType& type, Tile tile)
{
    // Only a bridge cell carries a ground unit over water.
    if (tile.terrain == Terrain::Water)
        return tile.road && tile.bridge ? type.roadCost : -1;
    const auto value = static_cast<std::int32_t>(tile.terrain);
    if (value < 0 || value >= terrainCount)
        throw std::out_of_range("Unbekannte Gelaendeart");
    const int cost = type.costs[static_cast<std::size_t>(value)];
    if (cost < 0)
        return -1;
    return tile.road ? type.roadCost : cost;
}

MovementRange Army::reachable(const Map& map, int id) const
{
    return search(map, id, [&map](Hex a, Hex b) { return map.riverCrossingOpen(a, b); });
}

MovementRange Army::reachable(const Map& map, int id, const RiverCells& rivers) const
{
    return search(map, id, [&rivers](Hex a, Hex b) { return rivers.crossingOpen(a, b); });
}

template <typename CrossingOpen>
MovementRange Army::search(const Map& map, int id, CrossingOpen crossingOpen) const
{
    const Unit* unit = find(id);
    if (!unit || !map.contains(unit->position))
        return {};
    const Hex start = unit->position;
    if (unit->moved || unit->attacked)
        return {{start, PathNode{0, start}}};

    // Units of either side block the cells they stand on.
    FlatHashMap<bool> occupied;
    occupied.reserve(units_.size());
    for (const Unit& other : units_)
        if (&other != unit)
            occupied.insert(hexKey(other.position), true);

    // The search records in a flat map; the ordered range is filled once at the end.
    struct Reached {
        Hex cell;
        PathNode node;
    };
    FlatHashMap<Reached> reached;
    reached.insert(hexKey(start), {start, {0, start}});
    const UnitType& kind = type(*unit);
    using Entry = std::tuple<int, int, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.emplace(0, start.q, start.r);
    while (!open.empty()) {
        const auto [cost, q, r] = open.top();
        open.pop();
        const Hex cell{q, r};
        if (reached.find(hexKey(cell))->node.cost != cost)
            continue;
        for (Hex next : AdjacentCells(map, cell)) {
            if (occupied.contains(hexKey(next)))
                continue;
            const int step = terrainCost(kind, map.at(next));
            const int total = cost + step;
            if (step < 0 || total > unit->remaining)
                continue;
            // An equal cost keeps the predecessor found first. The river test is pure and
            // the costliest, so it comes last.
            const Reached* known = reached.find(hexKey(next));
            if ((known && total >= known->node.cost) || !crossingOpen(cell, next))
                continue;
            reached[hexKey(next)] = {next, {total, cell}};
            open.emplace(total, next.q, next.r);
        }
    }
    MovementRange range;
    reached.forEach([&](std::uint64_t, const Reached& entry) { range.emplace(entry.cell, entry.node); });
    return range;
}

MoveResult Army::move(const Map& map, int id, Hex target)
{
    Unit* unit = findMutable(id);
    if (!unit)
        return refused("Einheit nicht gefunden");
    if (!map.contains(target))
        return refused("Ziel ausserhalb der Karte");
    if (unit->attacked)
        return refused("Nach Angriff keine Bewegung");
    if (unit->moved)
        return refused("Einheit wurde bereits bewegt");
    if (unit->position == target)
        return refused("Einheit steht bereits hier");
    if (at(target))
        return refused("Zielfeld ist belegt");
    const MovementRange range = reachable(map, id);
    const auto reached = range.find(target);
    if (reached == range.end())
        return refused("Ziel nicht erreichbar");
    std::vector<Hex> path = movementPath(range, unit->position, target);
    if (path.empty())
        return refused("Kein gueltiger Weg");

    const int cost = reached->second.cost;
    unit->position = target;
    unit->remaining -= cost;
    unit->moved = true;
    return {true, "Bewegung ausgefuehrt", std::move(path), cost};
}

void Army::refreshMovement()
{
    for (Unit& unit : units_) {
        unit.remaining = type(unit).movement;
        unit.moved = false;
        unit.attacked = false;
    }
}

std::vector<Hex> movementPath(const MovementRange& range, Hex start, Hex target)
{
    if (!range.contains(target))
        return {};
    std::vector<Hex> path;
    // A range with a broken or cyclic chain of predecessors gives no path.
    const std::size_t limit = range.size() + 1;
    Hex cell = target;
    while (path.size() < limit) {
        path.push_back(cell);
        if (cell == start) {
            std::reverse(path.begin(), path.end());
            return path;
        }
        const auto node = range.find(cell);
        if (node == range.end())
            return {};
        cell = node->second.previous;
    }
    return {};
}

}  // namespace kelmar
