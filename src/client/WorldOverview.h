#pragma once

#include "Hex.h"

#include <vector>

namespace kelmar {

struct MiniRect {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
};

// Maps world coordinates to the pixels of the minimap and back.
struct WorldOverview {
    double period = 1.0;
    double height = 1.0;
    MiniRect area;

    Point toMini(Point world) const;
    Point toWorld(Point pixel) const;
    bool contains(Point p) const
    {
        return area.x <= p.x && p.x < area.x + area.w && area.y <= p.y && p.y < area.y + area.h;
    }
    // The minimap rectangles covering the world rectangle lo .. hi, split at the seam.
    std::vector<MiniRect> viewport(Point lo, Point hi) const;
};

}  // namespace kelmar
