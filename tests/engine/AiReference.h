/*
 * Holds plain versions of the opponent's search and turn, against which the engine's own results
 * are compared. referenceTurn fires, picks goals, runs referenceField from them, moves to the best
 * reachable cell and fires again, unit by unit, then ends the turn. Which result comes out depends
 * on the order of the units, objectives and reachable cells, since ties go to the first one met.
 */
#pragma once

#include "Army.h"
#include "Battle.h"
#include "BattleRules.h"
#include "Map.h"

#include <functional>
#include <map>
#include <queue>
#include <tuple>
#include <vector>

namespace kelmar::test {

// The search as written: one ordered map, stopped at the unit's own cell or after 25000 pops.
inline std::map<Hex, int, HexLess> referenceField(const Map& map, const UnitType& type, const std::vector<Hex>& goals,
                                           Hex start)
{
    // Holds tentative distances as well as final ones: when the loop ends early, cells still
    // queued keep the value they had, and callers see it.
    std::map<Hex, int, HexLess> distances;
    using Entry = std::tuple<int, int, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    for (Hex goal : goals) {
        distances[goal] = 0;
        open.emplace(0, goal.q, goal.r);
    }
    // Outdated entries count as pops too, because the continue below still passes through ++pops.
    for (int pops = 0; !open.empty() && pops < 25000; ++pops) {
        // Equal costs are popped by smaller q, then smaller r, which fixes the cells already seen
        // when the search ends.
        const auto [cost, q, r] = open.top();
        open.pop();
        const Hex cell{q, r};
        if (cost != distances.at(cell))
            continue;
        if (cell == start)
            break;
        // The search runs from goal to unit, so a step costs what the unit pays to enter cell, the
        // one nearer the goal. Around a goal with terrain cost 3 the neighbours get 3. An
        // impassable goal keeps distance 0 but spreads no further.
        const int step = Army::terrainCost(type, map.at(cell));
        if (step < 0)
            continue;
        for (Hex n : map.adjacent(cell)) {
            if (Army::terrainCost(type, map.at(n)) < 0 || !map.riverCrossingOpen(cell, n))
                continue;
            const auto found = distances.find(n);
            if (found == distances.end() || cost + step < found->second) {
                distances[n] = cost + step;
                open.emplace(cost + step, n.q, n.r);
            }
        }
    }
    return distances;
}

// The opponent's turn as written, with a fresh distance field for every unit and only the
// operation's public actions.
inline void referenceTurn(const Map& map, Army& army, Battle& battle)
{
    if (battle.finished())
        return;
    const int side = battle.activeSide();
    // Ids are gathered before any shot, since fighting can remove units; each one is looked up
    // again before use.
    std::vector<int> ids;
    for (const Unit& unit : army.units())
        if (unit.side == side)
            ids.push_back(unit.id);
    const auto fire = [&](int id) {
        int best = 0;
        int bestScore = -1000;
        for (const Unit& p : army.units()) {
            if (p.side == army.find(id)->side)
                continue;
            const AttackPreview pv = battle.preview(map, army, id, p.id);
            if (!pv.legal)
                continue;
            // Damage beyond the target's strength earns nothing. With defenderMin 2, defenderMax 4
            // and attackerMax 3, a target of strength 2 scores 20 + 100 - 3 = 117, one of strength
            // 10 only 37.
            const int score = 10 * std::min(pv.defenderMax, p.strength) + (pv.defenderMin >= p.strength ? 100 : 0) -
                              pv.attackerMax;
            if (score > bestScore) {
                best = p.id;
                bestScore = score;
            }
        }
        if (best != 0)
            battle.attack(map, army, id, best);
    };
    for (int id : ids) {
        if (battle.finished())
            return;
        if (!army.find(id))
            continue;
        fire(id);
        const Unit* u = army.find(id);
        if (!u || u->attacked || battle.finished())
            continue;
        std::vector<Hex> goals;
        for (const Objective& o : battle.objectives())
            if (o.owner != u->side)
                goals.push_back(o.position);
        // Enemy units within 8 cells become goals only when no objective is left to take; failing
        // that, the side's own objectives do.
        if (goals.empty())
            for (const Unit& other : army.units())
                if (other.side != u->side && separation(map, u->position, other.position) <= 8)
                    goals.push_back(other.position);
        if (goals.empty())
            for (const Objective& o : battle.objectives())
                goals.push_back(o.position);
        const std::map<Hex, int, HexLess> field = referenceField(map, army.type(*u), goals, u->position);
        const auto d = [&](Hex h) {
            const auto found = field.find(h);
            return found == field.end() ? 1000000 : found->second;
        };
        Hex destination = u->position;
        // The strict comparison keeps the unit in place unless a cell is really nearer; if
        // everything is unreached, all cells tie at 1000000 and it stays.
        for (const auto& [cell, node] : army.reachable(map, id))
            if (d(cell) < d(destination))
                destination = cell;
        if (destination != u->position)
            battle.move(map, army, id, destination);
        if (!battle.finished())
            fire(id);
    }
    if (!battle.finished())
        battle.endTurn(army, side);
}

}  // namespace kelmar::test
