#pragma once

#include "Camera.h"
#include "Hex.h"

#include <algorithm>
#include <cmath>

namespace kelmar {

// Where a row of pixels leaves the hexagon of hex: the first column from x on whose pixel centre
// may lie outside it, at least x + 1 and at most width. Row y has its pixel centres at screen
// height y + top + 0.5. Pixels closer to the hexagon's side than rounding could blur end the
// stretch, so that every pixel before the end is the hexagon's for worldToHex as well.
inline int hexSpanEnd(Hex hex, const Camera& projection, int x, int y, int top, int width)
{
    constexpr double margin = 1e-4;
    const int next = x + 1;
    const Point centre = projection.toScreen(hexToWorld(hex));
    const double d =
        1.0 - std::abs((y + top + 0.5 - centre.y) / (projection.scale * projection.verticalScale));
    const double half = std::clamp(2.0 * d, 0.0, 1.0);
    const double last = std::floor(projection.scale * (sqrt3 / 2) * projection.horizontalScale * half + centre.x -
                                   0.5 - margin);
    if (!(last < width))
        return width;
    return std::max(next, static_cast<int>(last) + 1);
}

}  // namespace kelmar
