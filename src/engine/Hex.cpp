#include "Hex.h"

#include <cmath>
#include <cstdlib>

namespace kelmar {

std::array<Hex, 6> neighbors(Hex h)
{
    return {{{h.q + 1, h.r}, {h.q + 1, h.r - 1}, {h.q, h.r - 1},
             {h.q - 1, h.r}, {h.q - 1, h.r + 1}, {h.q, h.r + 1}}};
}

int distance(Hex a, Hex b)
{
    const int dq = a.q - b.q;
    const int dr = a.r - b.r;
    return (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2;
}

Point hexToWorld(Hex h)
{
    return {sqrt3 * (h.q + 0.5 * h.r), 1.5 * h.r};
}

Hex worldToHex(Point p)
{
    const double q = 0.5773502691896257 * p.x - p.y / 3.0;
    const double r = 0.6666666666666666 * p.y;
    const double s = -q - r;
    // std::round rounds halves away from zero.
    double rq = std::round(q);
    double rr = std::round(r);
    const double rs = std::round(s);
    const double dq = std::abs(rq - q);
    const double dr = std::abs(rr - r);
    const double ds = std::abs(rs - s);
    if (dq > dr && dq > ds)
        rq = -rr - rs;
    else if (dr > ds)
        rr = -rq - rs;
    return {static_cast<std::int32_t>(rq), static_cast<std::int32_t>(rr)};
}

std::array<Point, 6> corners(Hex h)
{
    const Point c = hexToWorld(h);
    std::array<Point, 6> result;
    for (int i = 0; i < 6; ++i) {
        const double theta = (60.0 * i - 90.0) * pi / 180.0;
        result[i] = {c.x + std::cos(theta), c.y + std::sin(theta)};
    }
    return result;
}

}  // namespace kelmar
