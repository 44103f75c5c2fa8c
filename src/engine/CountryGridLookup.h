#pragma once

// Internal to the country grid: Countries::at for many points at once.

#include "Countries.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kelmar::countrygrid {

// The polygons filed by coarse geographic cells, in list order, so that a point is
// tested only against polygons whose box may hold it. The first polygon containing
// the point has a box holding it, so the answer is that of Countries::at.
class CountryLookup {
public:
    explicit CountryLookup(const Countries& countries);

    std::optional<unsigned> at(Point geographic) const;

private:
    struct Entry {
        unsigned country = 0;
        const CountryPolygon* polygon = nullptr;
    };

    static constexpr int columns = 72;  // cells of 5 by 5 degrees
    static constexpr int rows = 36;

    static int column(double longitude);
    static int row(double latitude);

    std::vector<std::vector<Entry>> cells_;
};

}  // namespace kelmar::countrygrid
