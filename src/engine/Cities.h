#pragma once

#include "Hex.h"

#include <cstdint>
#include <string>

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
};

}  // namespace kelmar
