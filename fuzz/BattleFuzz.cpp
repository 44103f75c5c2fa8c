// The operation file reader on arbitrary bytes, on an operational and on a world map.

#include "Battle.h"
#include "FuzzSupport.h"

namespace {

using namespace kelmar;

void check(const Map& map, const Army& army, const Battle& battle)
{
    using fuzz::require;
    require(!battle.objectives().empty() &&
                battle.objectives().size() <= static_cast<std::size_t>(Battle::maxObjectives),
            "objective count");
    for (const Objective& objective : battle.objectives()) {
        require(map.contains(objective.position), "objective off the map");
        require(map.at(objective.position).terrain != Terrain::Water, "objective on water");
        const Unit* occupant = army.at(objective.position);
        require(!occupant || occupant->side == objective.owner, "occupant against owner");
    }
    require(battle.roundLimit() >= 1 && battle.roundLimit() <= Battle::maxRoundLimit, "round limit");
    require(battle.round() == 1 && battle.activeSide() == 0, "start of the operation");
    require(!battle.log().empty() && !battle.status().empty(), "log and status");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Army operationArmy = fuzz::armyOn(fuzz::operationalMap());
    static const Army worldArmy = fuzz::armyOn(fuzz::worldMap());
    const std::filesystem::path& path = fuzz::inputFile().write(data, size);
    const std::pair<const Map*, const Army*> cases[] = {{&fuzz::operationalMap(), &operationArmy},
                                                        {&fuzz::worldMap(), &worldArmy}};
    for (const auto& entry : cases) {
        const Map& map = *entry.first;
        const Army& army = *entry.second;
        fuzz::loadOrRefuse([&] { check(map, army, Battle::load(map, army, path)); });
    }
    return 0;
}
