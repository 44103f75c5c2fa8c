#pragma once

// Readers shared by the city files; not part of the public interface of Cities.h.

#include "Cities.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace kelmar {

// The value of a JSON integer (signed or unsigned, never a floating number such as 5.0) within
// [low, high]; empty for anything else.
std::optional<long long> integerWithin(const nlohmann::json& value, long long low, long long high);

// Reads the optional parameter keys of one object into the city; a missing key keeps the field.
void readParameters(City& city, const nlohmann::json& entry);

// Validates an already parsed city document with all checks and messages of loadCities.
std::vector<City> readCityDocument(const nlohmann::json& document);

}  // namespace kelmar
