/*
 * Finds the country holding a point by filing each polygon under every coarse cell its bounding
 * box touches, so that at() tests just the polygons filed in the point's cell. Filing and lookup
 * share column() and row(), so a point and a box around it meet in the same cell.
 */
#include "CountryGridLookup.h"

#include <algorithm>
#include <cmath>

namespace kelmar::countrygrid {

// Entries point into countries, which must outlive the lookup with its polygon lists unchanged.
CountryLookup::CountryLookup(const Countries& countries)
    : cells_(static_cast<std::size_t>(columns) * rows)
{
    for (std::size_t country = 0; country < countries.entries.size(); ++country)
        for (const CountryPolygon& polygon : countries.entries[country].polygons) {
            for (int r = row(polygon.minimum.y); r <= row(polygon.maximum.y); ++r)
                for (int c = column(polygon.minimum.x); c <= column(polygon.maximum.x); ++c)
                    cells_[static_cast<std::size_t>(r) * columns + c].push_back(
                        {static_cast<unsigned>(country), &polygon});
        }
}

std::optional<unsigned> CountryLookup::at(Point geographic) const
{
    // NaN would pass through std::clamp, and converting it to int is undefined.
    if (!std::isfinite(geographic.x) || !std::isfinite(geographic.y))
        return std::nullopt;
    for (const Entry& entry : cells_[static_cast<std::size_t>(row(geographic.y)) * columns +
                                     column(geographic.x)])
        if (entry.polygon->contains(geographic))
            return entry.country;
    return std::nullopt;
}

// Both clamp, so that boxes and points beyond the range share the outermost cells.
int CountryLookup::column(double longitude)
{
    // Longitude 12 gives floor(38.4) = 38; 180 gives 72, clamped to 71.
    return static_cast<int>(std::clamp(std::floor((longitude + 180.0) / 5.0), 0.0, columns - 1.0));
}

int CountryLookup::row(double latitude)
{
    return static_cast<int>(std::clamp(std::floor((latitude + 90.0) / 5.0), 0.0, rows - 1.0));
}

}  // namespace kelmar::countrygrid
