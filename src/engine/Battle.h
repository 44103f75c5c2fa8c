#pragma once

#include "Army.h"
#include "Hex.h"
#include "Map.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kelmar {

struct Objective {
    std::string name;
    Hex position;
    int owner = 1;
};

enum class Outcome : std::int32_t {
    Ongoing = 0,
    BlueVictory = 1,
    RedVictory = 2,
    Draw = 3,
};

struct AttackPreview {
    bool legal = false;
    std::string message;
    int defenderMin = 0;
    int defenderMax = 0;
    int attackerMin = 0;
    int attackerMax = 0;
};

struct CombatResult {
    bool success = false;
    std::string message;
    int attackerLoss = 0;
    int defenderLoss = 0;
    bool attackerDestroyed = false;
    bool defenderDestroyed = false;
};

class Battle {
public:
    static constexpr int maxObjectives = 8;
    static constexpr int maxRoundLimit = 1000;
    static constexpr std::size_t maxLogLines = 200;

    static Battle load(const Map& map, const Army& army, const std::filesystem::path& path);

    Battle() = default;
    Battle(const Map& map, const Army& army, std::vector<Objective> objectives, int roundLimit,
           std::uint32_t seed);

    int activeSide() const { return active_; }
    int round() const { return round_; }
    int roundLimit() const { return limit_; }
    Outcome outcome() const { return outcome_; }
    bool finished() const { return outcome_ != Outcome::Ongoing; }
    const std::vector<Objective>& objectives() const { return objectives_; }
    const std::vector<std::string>& log() const { return log_; }
    std::string status() const;

    AttackPreview preview(const Map& map, const Army& army, int attacker, int defender) const;
    CombatResult attack(const Map& map, Army& army, int attacker, int defender);
    MoveResult move(const Map& map, Army& army, int id, Hex target);
    bool endTurn(Army& army, int side);
    void playAi(const Map& map, Army& army);

private:
    int roll();
    void record(std::string line);
    void evaluate(const Army& army);
    void fireAi(const Map& map, Army& army, int id);

    int active_ = 0;
    int round_ = 1;
    int limit_ = 1;
    std::uint32_t random_ = 1;
    Outcome outcome_ = Outcome::Ongoing;
    std::vector<Objective> objectives_;
    std::vector<std::string> log_;
};

}  // namespace kelmar
