// The urban area reader on arbitrary bytes.

#include "FuzzSupport.h"
#include "UrbanAreas.h"

namespace {

using namespace kelmar;

void check(const UrbanAreas& areas)
{
    using fuzz::require;
    require(areas.width >= 1 && areas.height >= 1 && areas.width <= Map::maxDimension &&
                areas.height <= Map::maxDimension &&
                static_cast<long long>(areas.width) * areas.height <= Map::maxCells,
            "raster size");
    for (const City& center : areas.centers)
        require(center.tier == 3, "centre tier");
    const long long cells = static_cast<long long>(areas.width) * areas.height;
    areas.fields.forEach([&](std::uint64_t key, std::int32_t center) {
        require(static_cast<long long>(key) < cells, "field outside the raster");
        require(center >= -1 && center < static_cast<std::int32_t>(areas.centers.size()), "field centre");
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& path = fuzz::inputFile().write(data, size);
    fuzz::loadOrRefuse([&] { check(UrbanAreas::load(path)); });
    return 0;
}
