#include "BattleDistanceField.h"

#include "ArmyAdjacent.h"

namespace kelmar {

GoalDistances::GoalDistances(const Map& map, const RiverCells& rivers, const UnitType& type,
                             const std::vector<Hex>& goals)
    : map_(&map), rivers_(&rivers), type_(type)
{
    for (Hex goal : goals) {
        set(goal, 0, -1);
        open_.emplace(0, goal.q, goal.r);
    }
}

int GoalDistances::stopFor(Hex start)
{
    const Cell* known = cells_.find(hexKey(start));
    if (known && known->settled >= 0)
        return known->settled;
    while (!open_.empty() && pops_ < popLimit) {
        const auto [cost, q, r] = open_.top();
        open_.pop();
        const int pop = pops_++;
        const Hex cell{q, r};
        Cell& record = *cells_.find(hexKey(cell));
        if (cost != settings_[record.latest].value)
            continue;
        if (record.settled < 0)
            record.settled = pop;
        expand(cell, cost, pop);
        if (cell == start)
            return pop;
    }
    return pops_;
}

int GoalDistances::distance(Hex cell, int pops) const
{
    const Cell* record = cells_.find(hexKey(cell));
    if (!record)
        return unreached;
    for (std::uint32_t i = record->latest; i != none; i = settings_[i].earlier)
        if (settings_[i].pop < pops)
            return settings_[i].value;
    return unreached;
}

void GoalDistances::set(Hex cell, int value, int pop)
{
    Cell& record = *cells_.insert(hexKey(cell), Cell{}).first;
    settings_.push_back({pop, value, record.latest});
    record.latest = static_cast<std::uint32_t>(settings_.size() - 1);
}

void GoalDistances::expand(Hex cell, int cost, int pop)
{
    const int step = Army::terrainCost(type_, map_->at(cell));
    if (step < 0)
        return;
    const int next = cost + step;
    for (Hex neighbour : AdjacentCells(*map_, cell)) {
        // All three tests are pure; the river test is the costly one, so it comes last.
        const Cell* record = cells_.find(hexKey(neighbour));
        if ((record && next >= settings_[record->latest].value) ||
            Army::terrainCost(type_, map_->at(neighbour)) < 0 || !rivers_->crossingOpen(cell, neighbour))
            continue;
        set(neighbour, next, pop);
        open_.emplace(next, neighbour.q, neighbour.r);
    }
}

}  // namespace kelmar
