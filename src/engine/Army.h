#pragma once

#include "ArmyRiverCells.h"
#include "Hex.h"
#include "Map.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kelmar {

enum class UnitClass : std::int32_t {
    Tank = 0,
    Infantry = 1,
    Recon = 2,
};

struct UnitType {
    std::string id;
    std::string name;
    UnitClass kind = UnitClass::Tank;
    int movement = 0;
    int roadCost = 1;
    int attackSoft = 7;
    int attackHard = 6;
    int defense = 6;
    int range = 1;
    int maxAmmo = 8;
    // Entry cost by Terrain value; -1 is impassable.
    std::array<int, terrainCount> costs{};
};

struct Unit {
    int id = 0;
    int side = 0;
    int type = 0;
    int remaining = 0;
    std::string name;
    Hex position;
    bool moved = false;
    int strength = 10;
    int ammo = 8;
    bool attacked = false;
};

struct PathNode {
    int cost = 0;
    Hex previous;
};

struct HexLess {
    bool operator()(Hex a, Hex b) const { return a.q < b.q || (a.q == b.q && a.r < b.r); }
};

using MovementRange = std::map<Hex, PathNode, HexLess>;

struct MoveResult {
    bool success = false;
    std::string message;
    std::vector<Hex> path;
    int cost = 0;
};

// Key of a cell in flat hash maps; never the reserved all-ones key because rows on a map are >= 0.
inline std::uint64_t hexKey(Hex h)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(h.q)) << 32) |
           static_cast<std::uint32_t>(h.r);
}

// The characters of unit and objective names.
inline constexpr std::string_view nameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -.";

inline bool isDisplayName(std::string_view name, std::size_t maxLength)
{
    return !name.empty() && name.size() <= maxLength &&
           name.find_first_not_of(nameCharacters) == std::string_view::npos;
}

class Army {
public:
    static constexpr int maxTypes = 32;
    static constexpr int maxUnits = 256;

    static Army load(const Map& map, std::istream& in);
    static Army load(const Map& map, const std::filesystem::path& path);

    const std::vector<Unit>& units() const { return units_; }
    const Unit* find(int id) const;
    const Unit* at(Hex h) const;
    const UnitType& type(const Unit& unit) const;

    static int terrainCost(const UnitType& type, Tile tile);
    MovementRange reachable(const Map& map, int id) const;
    // The same range, for callers that ask many searches of one map.
    MovementRange reachable(const Map& map, int id, const RiverCells& rivers) const;
    MoveResult move(const Map& map, int id, Hex target);
    void refreshMovement();

private:
    friend class Battle;

    Unit* findMutable(int id);
    template <typename CrossingOpen>
    MovementRange search(const Map& map, int id, CrossingOpen crossingOpen) const;

    std::vector<UnitType> types_;
    std::vector<Unit> units_;
};

std::vector<Hex> movementPath(const MovementRange& range, Hex start, Hex target);

}  // namespace kelmar
