// The city list reader on arbitrary bytes.

#include "Cities.h"
#include "FuzzSupport.h"

#include <cmath>
#include <set>
#include <sstream>

namespace {

using namespace kelmar;

void check(const std::vector<City>& cities)
{
    using fuzz::require;
    std::set<std::string> ids;
    for (const City& city : cities) {
        require(!city.id.empty() && !city.name.empty(), "empty id or name");
        require(ids.insert(city.id).second, "duplicate id");
        require(std::isfinite(city.geography.x) && std::isfinite(city.geography.y), "coordinates");
        require(city.geography.x >= -180.0 && city.geography.x <= 180.0 && city.geography.y >= -90.0 &&
                    city.geography.y <= 90.0,
                "coordinates out of range");
        require(city.tier >= 0 && city.tier <= 2, "tier");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    fuzz::loadOrRefuse([&] { check(loadCities(input)); });
    return 0;
}
