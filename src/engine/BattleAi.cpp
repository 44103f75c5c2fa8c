#include "Battle.h"

#include "BattleDistanceField.h"
#include "BattleRules.h"

#include <algorithm>
#include <deque>
#include <optional>

namespace kelmar {

namespace {

constexpr int nearbyEnemyRange = 8;

std::vector<Hex> goalsOf(const Map& map, const Army& army, const std::vector<Objective>& objectives,
                         const Unit& unit)
{
    std::vector<Hex> goals;
    for (const Objective& objective : objectives)
        if (objective.owner != unit.side)
            goals.push_back(objective.position);
    if (!goals.empty())
        return goals;
    for (const Unit& other : army.units())
        if (other.side != unit.side && separation(map, unit.position, other.position) <= nearbyEnemyRange)
            goals.push_back(other.position);
    if (!goals.empty())
        return goals;
    for (const Objective& objective : objectives)
        goals.push_back(objective.position);
    return goals;
}

// What the units of one turn share: the river cells of the map and the distance fields, one
// for each unit type and set of goals.
class TurnKnowledge {
public:
    explicit TurnKnowledge(const Map& map) : map_(map) {}

    const RiverCells& rivers()
    {
        if (!rivers_)
            rivers_.emplace(map_);
        return *rivers_;
    }

    GoalDistances& distances(const Army& army, const Unit& unit, std::vector<Hex> goals)
    {
        for (SharedField& field : fields_)
            if (field.type == unit.type && field.goals == goals)
                return field.distances;
        GoalDistances distances(map_, rivers(), army.type(unit), goals);
        return fields_.emplace_back(SharedField{unit.type, std::move(goals), std::move(distances)}).distances;
    }

private:
    struct SharedField {
        int type;
        std::vector<Hex> goals;
        GoalDistances distances;
    };

    const Map& map_;
    std::optional<RiverCells> rivers_;
    std::deque<SharedField> fields_;
};

// The cell of the range closest to a goal; the unit's own cell unless another is strictly closer.
Hex destination(const Map& map, const Army& army, const Unit& unit, TurnKnowledge& turn,
                const std::vector<Objective>& objectives)
{
    GoalDistances& distances = turn.distances(army, unit, goalsOf(map, army, objectives, unit));
    const int stop = distances.stopFor(unit.position);
    Hex best = unit.position;
    int bestDistance = distances.distance(best, stop);
    for (const auto& [cell, node] : army.reachable(map, unit.id, turn.rivers())) {
        const int d = distances.distance(cell, stop);
        if (d < bestDistance) {
            best = cell;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

void Battle::fireAi(const Map& map, Army& army, int id)
{
    const int side = army.find(id)->side;
    const Unit* best = nullptr;
    int bestScore = -1000;
    for (const Unit& target : army.units()) {
        if (target.side == side)
            continue;
        const AttackPreview check = preview(map, army, id, target.id);
        if (!check.legal)
            continue;
        // Largest damage first, a certain kill above all, the worst counterfire against.
        const int score = 10 * std::min(check.defenderMax, target.strength) +
                          (check.defenderMin >= target.strength ? 100 : 0) - check.attackerMax;
        if (score > bestScore) {
            best = &target;
            bestScore = score;
        }
    }
    if (best)
        attack(map, army, id, best->id);
}

void Battle::playAi(const Map& map, Army& army)
{
    if (finished())
        return;
    const int side = active_;
    std::vector<int> ids;
    for (const Unit& unit : army.units())
        if (unit.side == side)
            ids.push_back(unit.id);

    TurnKnowledge turn(map);
    for (int id : ids) {
        if (finished())
            return;
        if (!army.find(id))
            continue;
        fireAi(map, army, id);
        const Unit* unit = army.find(id);
        if (!unit || unit->attacked || finished())
            continue;
        const Hex target = destination(map, army, *unit, turn, objectives_);
        if (target != unit->position)
            move(map, army, id, target);
        if (!finished())
            fireAi(map, army, id);
    }
    if (!finished())
        endTurn(army, side);
}

}  // namespace kelmar
