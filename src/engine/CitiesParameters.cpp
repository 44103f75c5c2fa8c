#include "Cities.h"

#include "CitiesJson.h"
#include "CountriesData.h"
#include "InputFile.h"

#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace kelmar {

using nlohmann::json;

void applyCityParameters(std::vector<City>& cities, const std::filesystem::path& path)
{
    const json document = readJsonFile(path, inputLimits::geography, "Stadtparameter fehlen: ");
    const auto version = document.find("schema_version");
    const auto list = document.find("cities");
    if (version == document.end() || *version != 1 || list == document.end() || !list->is_array())
        throw std::runtime_error("Ungueltiges Stadtparameterschema");
    // All or nothing: the caller's list changes only after the last entry was read.
    std::vector<City> updated = cities;
    // The first city of each id, as a search from the front would find it.
    std::unordered_map<std::string_view, std::size_t> byId;
    byId.reserve(updated.size());
    for (std::size_t i = 0; i < updated.size(); ++i)
        byId.emplace(updated[i].id, i);
    std::unordered_set<std::string> seen;
    for (const json& entry : *list) {
        const std::string id = entry.at("id").get<std::string>();
        const auto city = byId.find(id);
        if (city == byId.end() || !seen.insert(id).second)
            throw std::runtime_error("Unbekannte oder doppelte Stadtparameter-ID: " + id);
        readParameters(updated[city->second], entry);
    }
    cities = std::move(updated);
}

}  // namespace kelmar
