// The sea and lake reader on arbitrary bytes.

#include "FuzzSupport.h"
#include "Seas.h"

namespace {

using namespace kelmar;

void check(const Seas& seas)
{
    using fuzz::require;
    require(seas.gridWidth >= 0 && seas.gridWidth <= Map::maxDimension && seas.gridHeight >= 0 &&
                seas.gridHeight <= Map::maxDimension,
            "raster size");
    const long long fields = static_cast<long long>(seas.gridWidth) * seas.gridHeight;
    require(fields <= Map::maxCells, "raster fields");
    for (const auto& [key, area] : seas.lakeCells)
        require(key < fields && area < seas.areas.size(), "lake field");
    for (unsigned key : seas.inlandWaterCells)
        require(key < fields, "inland water field");
    require(seas.details.size() <= seas.areas.size(), "details");
    for (const Country& area : seas.areas) {
        require(seas.kinds.count(area.name) == 1, "kind of an area");
        for (const CountryPolygon& polygon : area.polygons) {
            require(!polygon.rings.empty(), "polygon without rings");
            for (const std::vector<Point>& ring : polygon.rings)
                require(ring.size() >= 4, "ring of fewer than 4 points");
        }
    }
    for (const std::string& name : seas.riverArms)
        require(seas.kinds.at(name) == "river_arm", "river arm");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& path = fuzz::inputFile().write(data, size);
    fuzz::loadOrRefuse([&] { check(Seas::load(path)); });
    return 0;
}
