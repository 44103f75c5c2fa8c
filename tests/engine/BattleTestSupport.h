#pragma once

#include "ArmyTestSupport.h"
#include "Battle.h"

#include <string>
#include <vector>

namespace kelmar::test {

// Attack 20 against defence 8 on open ground at full strength takes v + 6 points for a
// variation v, so every loss shows which number the generator drew.
inline nlohmann::json gaugeType(const std::string& id = "messer", int range = 1)
{
    nlohmann::json type = tankType(id, 3);
    type["attack_soft"] = 20;
    type["attack_hard"] = 20;
    type["defense"] = 8;
    type["range"] = range;
    return type;
}

inline Army gaugeArmy(const Map& map, nlohmann::json units)
{
    return armyFrom(map, unitFile({gaugeType(), gaugeType("kanone", 3)}, std::move(units)));
}

inline Objective objective(const std::string& name, Hex at, int owner = 1)
{
    return {name, at, owner};
}

}  // namespace kelmar::test
