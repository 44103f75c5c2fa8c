#include "BattleRules.h"

#include <algorithm>

namespace kelmar {

int separation(const Map& map, Hex a, Hex b)
{
    int result = distance(a, b);
    if (map.wraps()) {
        result = std::min(result, distance(a, {b.q + map.width(), b.r}));
        result = std::min(result, distance(a, {b.q - map.width(), b.r}));
    }
    return result;
}

int cover(Terrain terrain)
{
    switch (terrain) {
    case Terrain::Forest:
    case Terrain::Hills:
        return 2;
    case Terrain::Mountain:
    case Terrain::City:
        return 4;
    default:
        return 0;
    }
}

int damage(const Army& army, const Unit& firing, const Unit& target, Tile targetTile, int variation)
{
    const UnitType& weapon = army.type(firing);
    const UnitType& armour = army.type(target);
    const int power = armour.kind == UnitClass::Tank ? weapon.attackHard : weapon.attackSoft;
    const int value = power * firing.strength * (variation + 8) /
                      ((armour.defense + cover(targetTile.terrain) + 4) * 20);
    return std::clamp(value, 1, 10);
}

}  // namespace kelmar
