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

std::array<Point, 6> corners(Hex h)
{
    // The unit corners, worked out once with the same arithmetic as for every hex before.
    static const std::array<Point, 6> unit = [] {
        std::array<Point, 6> result;
        for (int i = 0; i < 6; ++i) {
            const double theta = (60.0 * i - 90.0) * pi / 180.0;
            result[i] = {std::cos(theta), std::sin(theta)};
        }
        return result;
    }();
    const Point c = hexToWorld(h);
    std::array<Point, 6> result;
    for (int i = 0; i < 6; ++i)
        result[i] = {c.x + unit[i].x, c.y + unit[i].y};
    return result;
}

}  // namespace kelmar
