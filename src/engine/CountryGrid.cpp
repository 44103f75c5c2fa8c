#include "CountryGrid.h"

#include "CountryGridRegions.h"
#include "WaterTerritories.h"

#include <chrono>
#include <stdexcept>

namespace kelmar {

using countrygrid::inTerritory;

namespace {

class Stopwatch {
public:
    // Milliseconds since the previous lap.
    double lap()
    {
        const auto now = std::chrono::steady_clock::now();
        const std::chrono::duration<double, std::milli> elapsed = now - last_;
        last_ = now;
        return elapsed.count();
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

bool isWater(const Map& map, int column, int row)
{
    return map.at(map.hexAt(column, row)).terrain == Terrain::Water;
}

}  // namespace

CountryGrid CountryGrid::build(const Map& map, const Countries& countries,
                               const WaterTerritories* water, std::span<const City> settlements)
{
    if (!map.isWorld() || !map.offsetRows())
        throw std::invalid_argument("Laenderraster nur fuer Weltkarten");
    if (countries.entries.size() > maxCountries)
        throw std::invalid_argument("Zu viele Laender fuer das Laenderraster");
    CountryGrid grid;
    grid.width_ = map.width();
    grid.height_ = map.height();
    grid.cells_.assign(static_cast<std::size_t>(grid.width_) * grid.height_, noOwner);
    Stopwatch stopwatch;
    grid.fillPolygons(map, countries);
    grid.statistics_.polygonMilliseconds = stopwatch.lap();
    if (water != nullptr)
        grid.applyWater(map, *water);
    grid.claimSettlements(map, countries, settlements);
    grid.statistics_.waterMilliseconds = stopwatch.lap();
    grid.fillEnclosed(map);
    grid.statistics_.enclosedMilliseconds = stopwatch.lap();
    grid.collectRows(countries.entries.size());
    return grid;
}

void CountryGrid::applyWater(const Map& map, const WaterTerritories& water)
{
    if (water.width() != width_ || water.height() != height_)
        throw std::invalid_argument("Gewaesser-Laender passen nicht zum Laenderraster");
    // Columns the water spans of the current row assigned; allocated on first use.
    std::vector<std::uint8_t> marks;
    for (int row = 0; row < height_; ++row) {
        std::uint16_t* cells = cells_.data() + static_cast<std::size_t>(row) * width_;
        bool marked = false;
        for (const WaterTerritories::Span& span : water.waterSpans(row))
            for (int column = span.start; column < span.end; ++column)
                if (cells[column] == noOwner && isWater(map, column, row)) {
                    cells[column] = static_cast<std::uint16_t>(span.owner);
                    if (marks.empty())
                        marks.assign(static_cast<std::size_t>(width_), 0);
                    marks[column] = 1;
                    marked = true;
                    ++statistics_.waterFields;
                }
        if (marked) {
            for (const WaterTerritories::Span& span : water.marineSpans(row))
                for (int column = span.start; column < span.end; ++column)
                    if (marks[column]) {
                        cells[column] |= marineBit;
                        --statistics_.waterFields;
                        ++statistics_.marineFields;
                    }
            for (const WaterTerritories::Span& span : water.waterSpans(row))
                std::fill(marks.begin() + span.start, marks.begin() + span.end, 0);
        }
        for (const WaterTerritories::Span& span : water.landSpans(row))
            for (int column = span.start; column < span.end; ++column)
                if (cells[column] == noOwner && !isWater(map, column, row)) {
                    cells[column] = static_cast<std::uint16_t>(span.owner);
                    ++statistics_.landFields;
                }
    }
}

void CountryGrid::claimSettlements(const Map& map, const Countries& countries,
                                   std::span<const City> settlements)
{
    for (const City& city : settlements) {
        const std::optional<unsigned> country = countries.at(city.geography);
        if (!country)
            continue;
        const Hex hex = map.hexAtGeography(city.geography);
        std::uint16_t& value = cells_[static_cast<std::size_t>(hex.r) * width_ + map.column(hex)];
        if (!inTerritory(value)) {
            value = static_cast<std::uint16_t>(*country);
            ++statistics_.settlementFields;
        }
    }
}

void CountryGrid::collectRows(std::size_t countryCount)
{
    rows_.assign(countryCount, {height_, -1});
    for (int row = 0; row < height_; ++row) {
        const std::uint16_t* cells = cells_.data() + static_cast<std::size_t>(row) * width_;
        // Stretches of one value: territories come in long stretches.
        for (int column = 0; column < width_;) {
            const std::uint16_t value = cells[column];
            while (column < width_ && cells[column] == value)
                ++column;
            if (!inTerritory(value) || value >= countryCount)
                continue;
            std::pair<int, int>& span = rows_[value];
            if (span.second < 0)
                span.first = row;
            span.second = row;
        }
    }
}

std::uint16_t CountryGrid::cell(int column, int row) const
{
    if (column < 0 || column >= width_ || row < 0 || row >= height_)
        throw std::out_of_range("Feld ausserhalb des Laenderrasters");
    return cells_[static_cast<std::size_t>(row) * width_ + column];
}

bool CountryGrid::matches(const Map& map) const
{
    return map.width() == width_ && map.height() == height_;
}

std::optional<std::uint16_t> CountryGrid::valueAt(const Map& map, Hex hex) const
{
    if (empty() || !matches(map))
        return std::nullopt;
    const std::optional<Hex> field = map.canonical(hex);
    if (!field)
        return std::nullopt;
    return cells_[static_cast<std::size_t>(field->r) * width_ + map.column(*field)];
}

std::optional<unsigned> CountryGrid::owner(const Map& map, Hex hex) const
{
    const std::optional<std::uint16_t> value = valueAt(map, hex);
    if (!value || (*value & ~marineBit) == noOwner)
        return std::nullopt;
    return *value & ~marineBit;
}

std::optional<unsigned> CountryGrid::territory(const Map& map, Hex hex) const
{
    const std::optional<std::uint16_t> value = valueAt(map, hex);
    if (!value || !inTerritory(*value))
        return std::nullopt;
    return *value;
}

std::optional<std::pair<int, int>> CountryGrid::rows(std::size_t country) const
{
    if (country >= rows_.size() || rows_[country].second < 0)
        return std::nullopt;
    return rows_[country];
}

}  // namespace kelmar
