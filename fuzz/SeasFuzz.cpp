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
    // Rows of sorted, disjoint spans inside the raster.
    const auto checkRows = [&](const Seas::RasterRows& rows, bool named) {
        require(rows.empty() || static_cast<int>(rows.size()) == seas.gridHeight, "raster rows");
        for (const std::vector<Seas::RasterSpan>& row : rows) {
            std::int32_t last = 0;
            for (const Seas::RasterSpan& span : row) {
                require(span.start >= last && span.start < span.end && span.end <= seas.gridWidth, "raster span");
                require(!named || span.area < seas.areas.size(), "raster span area");
                last = span.end;
            }
        }
    };
    checkRows(seas.lakeCells, true);
    checkRows(seas.inlandWaterCells, false);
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
