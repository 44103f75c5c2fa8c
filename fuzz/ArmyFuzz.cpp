// The unit file reader on arbitrary bytes, on an operational and on a world map.

#include "FuzzSupport.h"

#include <sstream>
#include <unordered_set>

namespace {

using namespace kelmar;

void check(const Map& map, const Army& army)
{
    using fuzz::require;
    require(army.units().size() <= static_cast<std::size_t>(Army::maxUnits), "unit count");
    std::unordered_set<int> ids;
    std::unordered_set<std::uint64_t> cells;
    for (const Unit& unit : army.units()) {
        require(ids.insert(unit.id).second, "unit id repeated");
        require(cells.insert(hexKey(unit.position)).second, "two units on a field");
        require(unit.side == 0 || unit.side == 1, "side");
        require(map.contains(unit.position), "unit off the map");
        const UnitType& type = army.type(unit);
        require(Army::terrainCost(type, map.at(unit.position)) >= 0, "unit on impassable field");
        require(unit.strength >= 1 && unit.strength <= 10, "strength");
        require(unit.ammo >= 0 && unit.ammo <= type.maxAmmo, "ammo");
        require(unit.remaining == type.movement, "movement points");
        require(army.find(unit.id) == &unit && army.at(unit.position) == &unit, "lookup");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const Map* map : {&fuzz::operationalMap(), &fuzz::worldMap()}) {
        fuzz::loadOrRefuse([&] {
            std::istringstream in(text);
            check(*map, Army::load(*map, in));
        });
    }
    return 0;
}
