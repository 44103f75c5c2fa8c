/*
 * Compares the indexed country lookup with the plain search through the list, which serves as the
 * reference. Random overlapping triangles form the countries, and both are asked at the same
 * random and hand-picked points, so any difference in list order or edge handling shows up as a
 * mismatch.
 */
#include "CountryGridLookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kelmar {
namespace {

CountryPolygon triangle(Point a, Point b, Point c)
{
    CountryPolygon polygon;
    polygon.rings = {{a, b, c, a}};
    // The bounds are worked out here because these polygons do not pass through the file loader.
    polygon.minimum = {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y})};
    polygon.maximum = {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
    return polygon;
}

// Overlapping triangles whose corners lie on the 5 degree lattice of the index as
// well as off it, asked at lattice points, box edges, the poles and the date line.
TEST(CountryGridLookup, AnswersAsCountriesAt)
{
    // The fixed seed repeats the same number sequence on each run.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> lon(-36, 36);
    std::uniform_int_distribution<int> lat(-18, 18);
    std::uniform_real_distribution<double> jitter(-2.0, 2.0);
    Countries countries;
    for (int i = 0; i < 40; ++i) {
        Country country;
        for (int k = 0; k < 3; ++k) {
            auto corner = [&] {
                // Even countries keep their corners on the lattice; odd ones move by up to 2
                // degrees, by the same amount in both axes.
                const double dx = i % 2 ? jitter(random) : 0.0;
                // Without the clamp, a corner at 180 moved by 2 would leave the valid range.
                return Point{std::clamp(lon(random) * 5.0 + dx, -180.0, 180.0),
                             std::clamp(lat(random) * 5.0 + dx, -90.0, 90.0)};
            };
            country.polygons.push_back(triangle(corner(), corner(), corner()));
        }
        countries.entries.push_back(country);
    }
    const countrygrid::CountryLookup lookup(countries);
    std::uniform_real_distribution<double> anyLon(-180.0, 180.0);
    std::uniform_real_distribution<double> anyLat(-90.0, 90.0);
    std::vector<Point> points = {{-180, -90}, {180, 90}, {180, 0}, {-180, 0}, {0, 0}, {5, 5}, {-5, -5}};
    for (int i = 0; i < 20000; ++i)
        points.push_back(i % 2 ? Point{anyLon(random), anyLat(random)}
                               : Point{lon(random) * 5.0, lat(random) * 5.0});
    for (const CountryPolygon& polygon : countries.entries[7].polygons)
        points.push_back(polygon.minimum), points.push_back(polygon.maximum);
    unsigned found = 0;
    for (Point p : points) {
        EXPECT_EQ(lookup.at(p), countries.at(p)) << p.x << ", " << p.y;
        found += countries.at(p).has_value();
    }
    // Guards against agreement on empty answers alone: over a tenth of the points must hit a
    // country.
    EXPECT_GT(found, points.size() / 10);
    // NaN must give no country; converting it to an integer cell number would be undefined.
    EXPECT_EQ(lookup.at({NAN, 0}), std::nullopt);
}

}  // namespace
}  // namespace kelmar
