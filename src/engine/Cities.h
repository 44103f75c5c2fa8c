#pragma once

#include "Hex.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace kelmar {

// A named place; geography holds longitude (x) and latitude (y) in degrees.
struct City {
    std::string id;
    std::string name;
    Point geography;
    bool capital = false;
    std::int32_t tier = 0;
    std::int64_t population = 0;
    std::int32_t sizeClass = 1;
    std::int32_t industry = 1;
    std::int32_t infrastructure = 1;
    std::int32_t fortification = 0;
    friend bool operator==(const City&, const City&) = default;
};

// A city document; every error carries the prefix "Ungueltige Staedtedaten: ".
std::vector<City> loadCities(std::istream& input);
// As the stream version, with the path in front of its message.
std::vector<City> loadCities(const std::filesystem::path& path);

// Updates the listed cities from a parameter file; on an error the list stays as it was.
void applyCityParameters(std::vector<City>& cities, const std::filesystem::path& path);

}  // namespace kelmar
