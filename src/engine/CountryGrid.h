#pragma once

#include "Cities.h"
#include "Countries.h"
#include "Hex.h"
#include "Map.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace kelmar {

class WaterTerritories;

// One 16-bit cell per world map field: bits 0-14 the owning country index (or
// noOwner), bit 15 set when the field is the owner's marine water, not its land.
class CountryGrid {
public:
    static constexpr std::uint16_t noOwner = 32767;
    static constexpr std::uint16_t marineBit = 0x8000;
    static constexpr std::size_t maxCountries = 32766;

    // Diagnostics only.
    struct Statistics {
        std::uint32_t polygonFields = 0;
        std::uint32_t waterFields = 0;
        std::uint32_t landFields = 0;
        std::uint32_t marineFields = 0;
        std::uint32_t settlementFields = 0;
        std::uint32_t enclosedComponents = 0;
        std::uint32_t enclosedFields = 0;
        std::uint32_t openComponents = 0;
        std::uint32_t openFields = 0;
        double polygonMilliseconds = 0.0;
        double waterMilliseconds = 0.0;
        double enclosedMilliseconds = 0.0;
    };

    struct Hole {
        unsigned country = 0;
        Hex first;  // first field of the hole in row-major order
        unsigned fields = 0;
    };

    using Segment = std::array<Point, 2>;

    CountryGrid() = default;
    CountryGrid(CountryGrid&&) noexcept = default;
    CountryGrid& operator=(CountryGrid&&) noexcept = default;

    static CountryGrid build(const Map& map, const Countries& countries,
                             const WaterTerritories* water, std::span<const City> settlements);

    bool empty() const { return cells_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint16_t cell(int column, int row) const;
    const Statistics& statistics() const { return statistics_; }

    // Owner of the field, marine water included.
    std::optional<unsigned> owner(const Map& map, Hex hex) const;
    // Owner of the field only where it is land territory, not marine water.
    std::optional<unsigned> territory(const Map& map, Hex hex) const;
    // First and last row (inclusive) holding territory of the country.
    std::optional<std::pair<int, int>> rows(std::size_t country) const;
    // Border edges in world coordinates, each running clockwise around its field.
    std::vector<Segment> outline(const Map& map, std::size_t country) const;
    // The border joined into polylines of at most maximumPoints points: open
    // chains ending at the world seam first, then closed rings.
    std::vector<std::vector<Point>> outlineLines(const Map& map, std::size_t country,
                                                 std::size_t maximumPoints) const;
    // Regions outside all territory that one country encloses.
    std::vector<Hole> holes(const Map& map) const;

private:
    bool matches(const Map& map) const;
    std::optional<std::uint16_t> valueAt(const Map& map, Hex hex) const;
    void fillPolygons(const Map& map, const Countries& countries);
    void fillSpan(int row, double x0, double x1, std::uint16_t country);
    void applyWater(const Map& map, const WaterTerritories& water);
    void claimSettlements(const Map& map, const Countries& countries,
                          std::span<const City> settlements);
    void fillEnclosed(const Map& map);
    void collectRows(std::size_t countryCount);
    bool surrounded(const Map& map, int column, int row, std::uint16_t value) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint16_t> cells_;
    std::vector<std::pair<int, int>> rows_;
    Statistics statistics_;
};

}  // namespace kelmar
