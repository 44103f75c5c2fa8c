#include "CityFootprint.h"

namespace kelmar {

std::vector<Point> clipCityPolygon(const std::vector<Point>& polygon, const std::vector<Point>& mask)
{
    std::vector<Point> current = polygon;
    std::vector<Point> next;
    const std::size_t n = mask.size();
    for (std::size_t e = 0; e < n && !current.empty(); ++e) {
        const Point a = mask[e];
        const Point b = mask[(e + 1) % n];
        const auto side = [&](Point p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        next.clear();
        for (std::size_t i = 0; i < current.size(); ++i) {
            const Point p = current[i];
            const Point q = current[(i + 1) % current.size()];
            const double dp = side(p);
            const double dq = side(q);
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
