#include "Cities.h"

#include "CitiesJson.h"
#include "CountriesData.h"
#include "InputFile.h"

#include <algorithm>
#include <stdexcept>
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
    std::unordered_set<std::string> seen;
    for (const json& entry : *list) {
        const std::string id = entry.at("id").get<std::string>();
        const auto city = std::find_if(updated.begin(), updated.end(),
                                       [&id](const City& c) { return c.id == id; });
        if (city == updated.end() || !seen.insert(id).second)
            throw std::runtime_error("Unbekannte oder doppelte Stadtparameter-ID: " + id);
        readParameters(*city, entry);
    }
    cities = std::move(updated);
}

}  // namespace kelmar
