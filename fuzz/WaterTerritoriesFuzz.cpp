// The water territory reader on arbitrary bytes, against a fixed world map and country list.

#include "FuzzSupport.h"
#include "WaterTerritories.h"

namespace {

using namespace kelmar;

void check(const Map& map, const Countries& countries, const WaterTerritories& water)
{
    using fuzz::require;
    require(water.width() == map.width() && water.height() == map.height(), "size");
    for (const auto* table : {&water.rows, &water.marineRows, &water.landRows, &water.interiorRows}) {
        require(table->size() == static_cast<std::size_t>(map.height()), "row count");
        for (const WaterTerritories::Row& row : *table) {
            std::int32_t end = 0;
            for (const WaterTerritories::Span& span : row) {
                require(span.start >= end && span.start < span.end && span.end <= map.width(),
                        "span order or bounds");
                require(span.owner < countries.entries.size(), "owner");
                end = span.end;
            }
        }
    }
    for (int row = 0; row < map.height(); ++row)
        for (const WaterTerritories::Span& span : water.interiorRows[static_cast<std::size_t>(row)])
            for (int column = span.start; column < span.end; ++column) {
                const Hex hex{column - row / 2, row};
                require(water.atHex(hex, map.width(), map.height()) == span.owner &&
                            !water.isMarineAtHex(hex, map.width(), map.height()),
                        "inland water not backed");
            }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& path = fuzz::inputFile().write(data, size);
    fuzz::loadOrRefuse([&] {
        const Map& map = fuzz::worldMap();
        check(map, fuzz::threeCountries(), WaterTerritories::load(map, fuzz::threeCountries(), path));
    });
    return 0;
}
