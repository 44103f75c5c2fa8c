#include "Battle.h"

#include "BattleRules.h"

#include <algorithm>
#include <stdexcept>

namespace kelmar {

namespace {

constexpr std::size_t maxObjectiveName = 28;

bool validObjective(const Map& map, const std::vector<Objective>& objectives, std::size_t index)
{
    const Objective& objective = objectives[index];
    if (!isDisplayName(objective.name, maxObjectiveName) || (objective.owner != 0 && objective.owner != 1) ||
        !map.contains(objective.position) || map.at(objective.position).terrain == Terrain::Water)
        return false;
    for (std::size_t earlier = 0; earlier < index; ++earlier)
        if (objectives[earlier].position == objective.position)
            return false;
    return true;
}

AttackPreview refusedPreview(const char* message)
{
    return {false, message, 0, 0, 0, 0};
}

bool counterfire(const Map& map, const Army& army, const Unit& attacker, const Unit& defender)
{
    return defender.ammo > 0 && separation(map, attacker.position, defender.position) <= army.type(defender).range;
}

}  // namespace

Battle::Battle(const Map& map, const Army& army, std::vector<Objective> objectives, int roundLimit,
               std::uint32_t seed)
    : limit_(roundLimit), random_(seed == 0 ? 1 : seed), objectives_(std::move(objectives))
{
    if (limit_ < 1 || limit_ > maxRoundLimit || objectives_.empty() ||
        objectives_.size() > maxObjectives)
        throw std::runtime_error("Ungueltiges Szenario");
    for (std::size_t i = 0; i < objectives_.size(); ++i) {
        if (!validObjective(map, objectives_, i))
            throw std::runtime_error("Ungueltiges Szenarioziel");
        const Unit* occupant = army.at(objectives_[i].position);
        if (occupant && occupant->side != objectives_[i].owner)
            throw std::runtime_error("Startbelegung widerspricht Zielbesitzer");
    }
    record("Operation begonnen. Blau am Zug.");
    evaluate(army);
}

std::string Battle::status() const
{
    switch (outcome_) {
    case Outcome::BlueVictory:
        return "SIEG BLAU";
    case Outcome::RedVictory:
        return "SIEG ROT";
    case Outcome::Draw:
        return "UNENTSCHIEDEN";
    case Outcome::Ongoing:
        break;
    }
    return "RUNDE " + std::to_string(round_) + "/" + std::to_string(limit_) +
           (active_ == 0 ? " - BLAU" : " - ROT");
}

int Battle::roll()
{
    std::uint32_t x = random_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random_ = x;
    return static_cast<int>(x % 5u);
}

void Battle::record(std::string line)
{
    log_.push_back(std::move(line));
    if (log_.size() > maxLogLines)
        log_.erase(log_.begin());
}

void Battle::evaluate(const Army& army)
{
    if (finished())
        return;
    const auto& units = army.units();
    const bool blue = std::any_of(units.begin(), units.end(), [](const Unit& u) { return u.side == 0; });
    const bool red = std::any_of(units.begin(), units.end(), [](const Unit& u) { return u.side != 0; });
    if (!blue && !red)
        outcome_ = Outcome::Draw;
    else if (!blue)
        outcome_ = Outcome::RedVictory;
    else if (!red)
        outcome_ = Outcome::BlueVictory;
    else if (std::all_of(objectives_.begin(), objectives_.end(),
                         [](const Objective& o) { return o.owner == 0; }))
        outcome_ = Outcome::BlueVictory;
    if (finished())
        record(status());
}

AttackPreview Battle::preview(const Map& map, const Army& army, int attacker, int defender) const
{
    if (finished())
        return refusedPreview("Partie beendet");
    const Unit* a = army.find(attacker);
    const Unit* b = army.find(defender);
    if (!a || !b)
        return refusedPreview("Einheit nicht gefunden");
    if (a->side != active_)
        return refusedPreview("Andere Seite am Zug");
    if (b->side == a->side)
        return refusedPreview("Kein feindliches Ziel");
    if (a->attacked)
        return refusedPreview("Bereits angegriffen");
    if (a->ammo <= 0)
        return refusedPreview("Keine Munition");
    if (separation(map, a->position, b->position) > army.type(*a).range)
        return refusedPreview("Ziel ausser Reichweite");

    AttackPreview result{true, "Angriff moeglich", 0, 0, 0, 0};
    const Tile defenderTile = map.at(b->position);
    result.defenderMin = std::min(damage(army, *a, *b, defenderTile, 0), b->strength);
    result.defenderMax = std::min(damage(army, *a, *b, defenderTile, 4), b->strength);
    if (counterfire(map, army, *a, *b)) {
        const Tile attackerTile = map.at(a->position);
        result.attackerMin = std::min(damage(army, *b, *a, attackerTile, 0), a->strength);
        result.attackerMax = std::min(damage(army, *b, *a, attackerTile, 4), a->strength);
    }
    return result;
}

CombatResult Battle::attack(const Map& map, Army& army, int attacker, int defender)
{
    const AttackPreview check = preview(map, army, attacker, defender);
    if (!check.legal)
        return {false, check.message, 0, 0, false, false};

    // Both sides fire with the strengths from before the exchange.
    const Unit a = *army.find(attacker);
    const Unit b = *army.find(defender);
    const bool answered = counterfire(map, army, a, b);
    const int defenderLoss = std::min(damage(army, a, b, map.at(b.position), roll()), b.strength);
    const int attackerLoss =
        answered ? std::min(damage(army, b, a, map.at(a.position), roll()), a.strength) : 0;

    Unit& firing = *army.findMutable(attacker);
    firing.strength -= attackerLoss;
    firing.ammo -= 1;
    firing.attacked = true;
    Unit& target = *army.findMutable(defender);
    target.strength -= defenderLoss;
    if (answered)
        target.ammo -= 1;
    std::erase_if(army.units_, [](const Unit& unit) { return unit.strength <= 0; });

    std::string message = a.name + " -> " + b.name + ": -" + std::to_string(defenderLoss) +
                          " / Gegenfeuer -" + std::to_string(attackerLoss);
    record(message);
    evaluate(army);
    return {true, std::move(message), attackerLoss, defenderLoss, attackerLoss == a.strength,
            defenderLoss == b.strength};
}

MoveResult Battle::move(const Map& map, Army& army, int id, Hex target)
{
    if (finished())
        return {false, "Partie beendet", {}, 0};
    const Unit* unit = army.find(id);
    if (!unit || unit->side != active_)
        return {false, "Andere Seite am Zug", {}, 0};
    MoveResult result = army.move(map, id, target);
    if (!result.success)
        return result;
    for (Objective& objective : objectives_) {
        if (objective.position != target || objective.owner == unit->side)
            continue;
        objective.owner = unit->side;
        record(objective.name + (unit->side == 0 ? ": Blau erobert" : ": Rot erobert"));
    }
    evaluate(army);
    return result;
}

bool Battle::endTurn(Army& army, int side)
{
    if (finished() || side != active_)
        return false;
    if (active_ == 1 && round_ == limit_) {
        outcome_ = Outcome::RedVictory;
        record("Zeitlimit: Rot haelt mindestens ein Ziel.");
        return true;
    }
    if (active_ == 1)
        ++round_;
    active_ = 1 - active_;
    for (Unit& unit : army.units_) {
        if (unit.side != active_)
            continue;
        unit.remaining = army.type(unit).movement;
        unit.moved = false;
        unit.attacked = false;
    }
    record(status());
    return true;
}

}  // namespace kelmar
