// The city parameter reader on arbitrary bytes: it changes a fixed list or nothing.

#include "Cities.h"
#include "FuzzSupport.h"

namespace {

using namespace kelmar;

std::vector<City> fixedCities()
{
    return {{"wien", "Wien", {16.37, 48.21}, true, 0, 1'900'000},
            {"graz", "Graz", {15.44, 47.07}, false, 2, 290'000},
            {"linz", "Linz", {14.29, 48.31}, false, 1, 200'000}};
}

void check(const std::vector<City>& before, const std::vector<City>& after)
{
    using fuzz::require;
    require(after.size() == before.size(), "list size");
    for (std::size_t i = 0; i < after.size(); ++i) {
        const City& a = after[i];
        const City& b = before[i];
        require(a.id == b.id && a.name == b.name && a.geography == b.geography && a.capital == b.capital &&
                    a.tier == b.tier,
                "identity changed");
        require(a.sizeClass >= 1 && a.sizeClass <= 4 && a.industry >= 0 && a.industry <= 5 &&
                    a.infrastructure >= 0 && a.fortification >= 0 && a.population >= 0,
                "parameter out of range");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& path = fuzz::inputFile().write(data, size);
    const std::vector<City> before = fixedCities();
    std::vector<City> cities = before;
    try {
        applyCityParameters(cities, path);
    } catch (const std::exception&) {
        // All or nothing: a refused file leaves the list as it was.
        fuzz::require(cities == before, "refused file changed the list");
        return 0;
    }
    check(before, cities);
    return 0;
}
