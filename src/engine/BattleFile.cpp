#include "Battle.h"

#include "ArmyJson.h"
#include "InputFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace kelmar {

namespace {

using nlohmann::json;

// A coordinate outside the Hex range cannot name a cell on any map.
std::int32_t coordinate(const json& value)
{
    constexpr long long lowest = std::numeric_limits<std::int32_t>::min();
    constexpr long long highest = std::numeric_limits<std::int32_t>::max();
    if (!integerIn(value, lowest, highest))
        throw std::runtime_error("Ungueltige Zielkoordinaten");
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

Hex objectivePosition(const Map& map, const json& entry)
{
    if (map.isWorld())
        return map.hexAtGeography({entry.at("longitude").get<double>(), entry.at("latitude").get<double>()});
    return {coordinate(entry.at("q")), coordinate(entry.at("r"))};
}

}  // namespace

Battle Battle::load(const Map& map, const Army& army, const std::filesystem::path& path)
{
    const std::optional<std::string> text = readInputFile(path, inputLimits::smallFile);
    if (!text)
        throw std::runtime_error("Szenariodaten fehlen");
    const json document = json::parse(*text, nullptr, true, false);
    if (!integerIn(document.value("schema_version", json()), 1, 1))
        throw std::runtime_error("Unbekanntes Szenarioschema");

    const json& section = document.at(map.isWorld() ? "world" : "operation");
    const json& limit = section.at("round_limit");
    const json& seed = section.at("seed");
    const json& entries = section.at("objectives");
    if (!integerIn(limit, 1, maxRoundLimit) ||
        !integerIn(seed, 0, std::numeric_limits<std::uint32_t>::max()) || !entries.is_array() ||
        entries.size() > maxObjectives)
        throw std::runtime_error("Ungueltige Szenariowerte");

    std::vector<Objective> objectives;
    for (const json& entry : entries) {
        const Hex position = objectivePosition(map, entry);
        objectives.push_back({entry.at("name").get<std::string>(), position, 1});
    }
    return Battle(map, army, std::move(objectives), limit.get<int>(), seed.get<std::uint32_t>());
}

}  // namespace kelmar
