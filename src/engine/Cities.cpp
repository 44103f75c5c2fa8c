#include "Cities.h"

#include "CitiesJson.h"
#include "InputFile.h"

#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

namespace kelmar {

using nlohmann::json;

namespace {

constexpr std::size_t maxCities = 100000;
constexpr std::size_t maxIdBytes = 64;
constexpr std::size_t maxNameLength = 80;
constexpr std::string_view nameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -.";

template <typename Field>
void readParameter(const json& entry, const char* key, Field& field, long long low, long long high)
{
    const auto found = entry.find(key);
    if (found == entry.end())
        return;
    const std::optional<long long> value = integerWithin(*found, low, high);
    if (!value)
        throw std::runtime_error(std::string("Ungueltiger Stadtparameter: ") + key);
    field = static_cast<Field>(*value);
}

bool displayableName(const std::string& name)
{
    return !name.empty() && name.size() <= maxNameLength &&
           name.find_first_not_of(nameCharacters) == std::string::npos;
}

double coordinate(const json& entry, const char* key)
{
    const json& value = entry.at(key);
    if (!value.is_number())
        throw std::runtime_error("Stadtkoordinaten muessen Zahlen sein");
    return value.get<double>();
}

City readCity(const json& entry, std::set<std::string>& ids)
{
    City city;
    city.id = entry.at("id").get<std::string>();
    city.name = entry.at("name").get<std::string>();
    if (city.id.empty() || city.id.size() > maxIdBytes || !ids.insert(city.id).second)
        throw std::runtime_error("Leere, zu lange oder doppelte Stadt-ID");
    if (!displayableName(city.name))
        throw std::runtime_error("Stadtname muss darstellbaren ASCII-Text enthalten");
    city.geography.x = coordinate(entry, "longitude");
    city.geography.y = coordinate(entry, "latitude");
    const Point& g = city.geography;
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || std::abs(g.x) > 180.0 || std::abs(g.y) > 90.0)
        throw std::runtime_error("Ungueltige Stadtkoordinaten");
    city.capital = entry.at("capital").get<bool>();
    const std::optional<long long> tier = integerWithin(entry.at("tier"), 0, 2);
    if (!tier)
        throw std::runtime_error("Ungueltige Stadt-Prioritaet");
    city.tier = static_cast<std::int32_t>(*tier);
    readParameters(city, entry);
    return city;
}

std::vector<City> readCityList(const json& document)
{
    const auto version = document.find("schema_version");
    if (version == document.end() || !integerWithin(*version, 1, 1))
        throw std::runtime_error("Unbekanntes Staedteschema");
    const auto list = document.find("cities");
    if (list == document.end() || !list->is_array() || list->size() > maxCities)
        throw std::runtime_error("Ungueltige Staedteliste");
    std::vector<City> cities;
    cities.reserve(list->size());
    std::set<std::string> ids;
    for (const json& entry : *list)
        cities.push_back(readCity(entry, ids));
    return cities;
}

// Every error of a city document, the JSON library's included, under one prefix.
template <typename Read>
std::vector<City> cityDataErrors(Read&& read)
{
    try {
        return read();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Ungueltige Staedtedaten: ") + e.what());
    }
}

}  // namespace

std::optional<long long> integerWithin(const json& value, long long low, long long high)
{
    long long number = 0;
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (high < 0 || u > static_cast<std::uint64_t>(high))
            return std::nullopt;
        number = static_cast<long long>(u);
    } else if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    } else {
        return std::nullopt;
    }
    if (number < low || number > high)
        return std::nullopt;
    return number;
}

void readParameters(City& city, const json& entry)
{
    readParameter(entry, "population", city.population, 0, 10000000000LL);
    readParameter(entry, "size_class", city.sizeClass, 1, 4);
    readParameter(entry, "industry", city.industry, 0, 5);
    readParameter(entry, "infrastructure", city.infrastructure, 0, 5);
    readParameter(entry, "fortification", city.fortification, 0, 5);
}

std::vector<City> readCityDocument(const json& document)
{
    return cityDataErrors([&] { return readCityList(document); });
}

std::vector<City> loadCities(std::istream& input)
{
    return cityDataErrors([&] { return readCityList(json::parse(input)); });
}

std::vector<City> loadCities(const std::filesystem::path& path)
{
    const std::optional<std::string> text = readInputFile(path, inputLimits::geography);
    if (!text)
        throw std::runtime_error("Staedtedaten nicht gefunden: " + path.string());
    try {
        return cityDataErrors([&] { return readCityList(json::parse(*text)); });
    } catch (const std::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

}  // namespace kelmar
