#pragma once

#include "Hex.h"

#include <algorithm>

namespace kelmar {

// Maps world coordinates of the displayed map to window pixels and back.
struct Camera {
    static constexpr double minScale = 0.01;
    static constexpr double maxScale = 85.0;

    double x = 0.0;
    double y = 0.0;
    double scale = 25.0;
    double horizontalScale = 1.0;
    double verticalScale = 1.0;

    friend bool operator==(const Camera&, const Camera&) = default;

    Point toScreen(Point world) const
    {
        return {x + world.x * scale * horizontalScale, y + world.y * scale * verticalScale};
    }

    Point toWorld(Point screen) const
    {
        return {(screen.x - x) / (scale * horizontalScale), (screen.y - y) / (scale * verticalScale)};
    }

    // Keeps the world point under the anchor where it is.
    void zoom(double factor, Point anchor)
    {
        const Point w = toWorld(anchor);
        scale = std::clamp(scale * factor, minScale, maxScale);
        x = anchor.x - w.x * scale * horizontalScale;
        y = anchor.y - w.y * scale * verticalScale;
    }
};

// Vertical stretch of a world map at a zoom: 1 while the whole world is in view, rising to one
// over the cosine of 48.2082 degrees for close-ups, so that ground proportions look right there.
inline double worldVerticalScale(int mapHeight, double zoom)
{
    const double t = std::clamp((mapHeight * zoom / 3600.0 - 0.15) / 0.85, 0.0, 1.0);
    return 1.0 / (t * 0.666425773136049 + (1.0 - t));
}

}  // namespace kelmar
