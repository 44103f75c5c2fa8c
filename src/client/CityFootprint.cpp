#include "CityFootprint.h"

namespace kelmar {

namespace {

// Not negative on the inner side of the mask's edge e (from corner e to e + 1).
double edgeSide(const std::vector<Point>& mask, std::size_t e, Point p)
{
    const Point a = mask[e];
    const Point b = mask[(e + 1) % mask.size()];
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool within(const std::vector<Point>& polygon, const std::vector<Point>& mask)
{
    for (std::size_t e = 0; e < mask.size(); ++e)
        for (const Point& p : polygon)
            if (edgeSide(mask, e, p) < 0)
                return false;
    return true;
}

}  // namespace

std::vector<Point> clipCityPolygon(const std::vector<Point>& polygon, const std::vector<Point>& mask)
{
    // Most pieces lie wholly inside, and the clip would hand them back point for point.
    if (within(polygon, mask))
        return polygon;
    std::vector<Point> current = polygon;
    std::vector<Point> next;
    for (std::size_t e = 0; e < mask.size() && !current.empty(); ++e) {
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
