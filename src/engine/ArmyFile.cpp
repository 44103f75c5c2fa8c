#include "Army.h"
#include "ArmyJson.h"
#include "InputFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace kelmar {

namespace {

using nlohmann::json;

constexpr std::size_t maxNameLength = 48;

[[noreturn]] void fail(const std::string& message)
{
    throw std::runtime_error(message);
}

int wholeNumber(const json& value, int low, int high)
{
    if (!integerIn(value, low, high))
        fail("Ungueltiger Einheiten-Zahlenwert");
    return static_cast<int>(*integerValue(value));
}

int optionalNumber(const json& entry, const char* key, int low, int high, int fallback)
{
    const auto found = entry.find(key);
    return found == entry.end() ? fallback : wholeNumber(*found, low, high);
}

std::string unitName(const json& value)
{
    if (!value.is_string() || !isDisplayName(value.get_ref<const std::string&>(), maxNameLength))
        fail("Einheitenname muss 1 bis 48 darstellbare Zeichen enthalten");
    return value.get<std::string>();
}

UnitClass unitClass(const std::string& text)
{
    if (text == "tank")
        return UnitClass::Tank;
    if (text == "infantry")
        return UnitClass::Infantry;
    if (text == "recon")
        return UnitClass::Recon;
    fail("Unbekannte Einheitenklasse");
}

std::array<int, terrainCount> terrainCosts(const json& costs)
{
    std::array<int, terrainCount> result{};
    for (int value = 0; value < terrainCount; ++value) {
        const json& cost = costs.at(std::string(terrainId(static_cast<Terrain>(value))));
        result[static_cast<std::size_t>(value)] = cost.is_null() ? -1 : wholeNumber(cost, 1, 20);
    }
    return result;
}

using TypeIndex = std::unordered_map<std::string, int>;

UnitType readType(const json& entry, const TypeIndex& known)
{
    UnitType type;
    type.id = entry.at("id").get<std::string>();
    type.name = unitName(entry.at("name"));
    if (type.id.empty() || known.contains(type.id))
        fail("Doppelter oder leerer Einheitentyp");
    type.kind = unitClass(entry.at("class").get<std::string>());
    type.movement = wholeNumber(entry.at("movement"), 1, 20);
    type.roadCost = wholeNumber(entry.at("road_cost"), 1, 20);
    type.attackSoft = optionalNumber(entry, "attack_soft", 1, 50, 7);
    type.attackHard = optionalNumber(entry, "attack_hard", 1, 50, 6);
    type.defense = optionalNumber(entry, "defense", 1, 50, 6);
    type.range = optionalNumber(entry, "range", 1, 8, 1);
    type.maxAmmo = optionalNumber(entry, "ammo", 1, 100, 8);
    type.costs = terrainCosts(entry.at("costs"));
    if (type.costs[static_cast<std::size_t>(Terrain::Water)] >= 0)
        fail("M2-Bodeneinheiten koennen nicht ueber Wasser fahren");
    return type;
}

Hex unitPosition(const Map& map, const json& entry)
{
    if (!map.isWorld())
        return {wholeNumber(entry.at("q"), -100000, 100000), wholeNumber(entry.at("r"), 0, 100000)};
    const json& longitude = entry.at("longitude");
    const json& latitude = entry.at("latitude");
    if (!longitude.is_number() || !latitude.is_number())
        fail("Geokoordinaten muessen Zahlen sein");
    const double lon = longitude.get<double>();
    if (!std::isfinite(lon) || lon < -180.0 || lon > 180.0)
        fail("Ungueltige Einheiten-Geokoordinate");
    return map.hexAtGeography({lon, latitude.get<double>()});
}

bool idTaken(const std::vector<Unit>& units, int id)
{
    for (const Unit& unit : units)
        if (unit.id == id)
            return true;
    return false;
}

bool cellTaken(const std::vector<Unit>& units, Hex cell)
{
    for (const Unit& unit : units)
        if (unit.position == cell)
            return true;
    return false;
}

Unit readUnit(const Map& map, const json& entry, const std::vector<UnitType>& types,
              const TypeIndex& typeIndex, const std::vector<Unit>& earlier)
{
    Unit unit;
    unit.id = wholeNumber(entry.at("id"), 1, 100000);
    unit.side = wholeNumber(entry.at("side"), 0, 1);
    unit.name = unitName(entry.at("name"));
    if (idTaken(earlier, unit.id))
        fail("Doppelte Einheiten-ID");
    const std::string typeId = entry.at("type").get<std::string>();
    const auto found = typeIndex.find(typeId);
    if (found == typeIndex.end())
        fail("Unbekannter Einheitentyp: " + typeId);
    unit.type = found->second;
    const UnitType& type = types[static_cast<std::size_t>(unit.type)];
    unit.strength = optionalNumber(entry, "strength", 1, 10, 10);
    unit.ammo = optionalNumber(entry, "ammo", 0, type.maxAmmo, type.maxAmmo);
    unit.position = unitPosition(map, entry);
    unit.remaining = type.movement;
    if (!map.contains(unit.position) || Army::terrainCost(type, map.at(unit.position)) < 0)
        fail("Einheit auf unzugaenglichem Startfeld");
    if (cellTaken(earlier, unit.position))
        fail("Mehrere Einheiten auf einem Feld");
    return unit;
}

}  // namespace

Army Army::load(const Map& map, std::istream& in)
{
    try {
        const json document = json::parse(in, nullptr, true, false);
        // A missing version is a wrong one; a document that is no object stays a reader error.
        if (!integerIn(document.value("schema_version", json()), 1, 1))
            fail("Unbekanntes Einheitenschema");

        Army army;
        const json& types = document.at("types");
        if (!types.is_array() || types.empty() || types.size() > maxTypes)
            fail("Ungueltige Einheitentypen");
        TypeIndex typeIndex;
        for (const json& entry : types) {
            army.types_.push_back(readType(entry, typeIndex));
            typeIndex.emplace(army.types_.back().id, static_cast<int>(army.types_.size()) - 1);
        }

        const json& units = document.at(map.isWorld() ? "world_units" : "operation_units");
        if (!units.is_array() || units.size() > maxUnits)
            fail("Ungueltige Einheitenliste");
        for (const json& entry : units)
            army.units_.push_back(readUnit(map, entry, army.types_, typeIndex, army.units_));
        return army;
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("Ungueltige Einheitendaten: ") + error.what());
    }
}

Army Army::load(const Map& map, const std::filesystem::path& path)
{
    const std::optional<std::string> text = readInputFile(path, inputLimits::smallFile);
    if (!text)
        throw std::runtime_error("Einheitendaten fehlen: " + path.string());
    try {
        std::istringstream in(*text);
        return load(map, in);
    } catch (const std::exception& error) {
        throw std::runtime_error(path.string() + ": " + error.what());
    }
}

}  // namespace kelmar
