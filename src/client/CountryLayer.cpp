#include "Client.h"

namespace kelmar {

namespace {

constexpr std::size_t borderPiecePoints = 512;

}  // namespace

const std::vector<std::vector<Point>>& Client::linesOf(std::uint32_t country) const
{
    if (countryLinesGeneration != mapGeneration) {
        countryLines.clear();
        countryLinesGeneration = mapGeneration;
    }
    auto found = countryLines.find(country);
    if (found == countryLines.end())
        found = countryLines.emplace(country, countryGrid.outlineLines(map, country, borderPiecePoints)).first;
    return found->second;
}

}  // namespace kelmar
