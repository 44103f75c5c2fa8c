#include "CityFootprint.h"

#include <algorithm>

namespace kelmar {

namespace {

// Not negative on the inner side of the mask's edge e (from corner e to e + 1).
double edgeSide(const std::vector<Point>& mask, std::size_t e, Point p)
{
    const Point a = mask[e];
    const Point b = mask[(e + 1) % mask.size()];
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Whether the whole polygon lies inside the mask's edge e; and whether all of it lies outside.
bool allInside(const std::vector<Point>& polygon, const std::vector<Point>& mask, std::size_t e)
{
    return std::all_of(polygon.begin(), polygon.end(), [&](Point p) { return edgeSide(mask, e, p) >= 0; });
}

bool allOutside(const std::vector<Point>& polygon, const std::vector<Point>& mask, std::size_t e)
{
    return std::all_of(polygon.begin(), polygon.end(), [&](Point p) { return edgeSide(mask, e, p) < 0; });
}

}  // namespace

std::vector<Point> clipCityPolygon(const std::vector<Point>& polygon, const std::vector<Point>& mask)
{
    // An edge with the whole polygon inside hands it on point for point, and one with all of it
    // outside leaves nothing: the clip proper starts at the first edge that cuts the polygon.
    std::size_t first = 0;
    while (first < mask.size() && allInside(polygon, mask, first))
        ++first;
    if (first == mask.size())
        return polygon;
    if (allOutside(polygon, mask, first))
        return {};
    std::vector<Point> current = polygon;
    std::vector<Point> next;
    for (std::size_t e = first; e < mask.size() && !current.empty(); ++e) {
        next.clear();
        for (std::size_t i = 0; i < current.size(); ++i) {
            const Point p = current[i];
            const Point q = current[(i + 1) % current.size()];
            const double dp = edgeSide(mask, e, p);
            const double dq = edgeSide(mask, e, q);
            if (dp >= 0)
                next.push_back(p);
            if ((dp >= 0) != (dq >= 0)) {
                const double t = dp / (dp - dq);
                next.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            }
        }
        current.swap(next);
    }
    return current;
}

}  // namespace kelmar
