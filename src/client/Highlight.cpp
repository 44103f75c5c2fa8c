#include "Client.h"
#include "Primitives.h"

#include <cmath>

namespace kelmar {

void Client::outline(SDL_Renderer* r, Hex h, SDL_Color c, bool thick, bool gameplay) const
{
    const Camera projection = gameplay ? gameCamera() : camera;
    const int passes = thick ? std::clamp(static_cast<int>(0.5 * projection.scale), 1, 3) : 1;
    const Point centre = hexToWorld(h);
    const auto corners = kelmar::corners(h);
    for (int i = 0; i < passes; ++i) {
        // Each pass lies about one pixel further inside.
        const double factor = 1.0 - i / projection.scale;
        Point screen[6];
        for (int k = 0; k < 6; ++k)
            screen[k] = projection.toScreen({centre.x + (corners[k].x - centre.x) * factor,
                                             centre.y + (corners[k].y - centre.y) * factor});
        for (int k = 0; k < 6; ++k)
            line(r, screen[k], screen[(k + 1) % 6], c);
    }
}

void Client::highlight(SDL_Renderer* r, Hex canonical, SDL_Color c) const
{
    const Map& grid = gameMap();
    const Camera projection = gameCamera();
    int first = 0;
    int last = 0;
    if (grid.wraps()) {
        const double period = grid.width() * sqrt3;
        const double x = hexToWorld(canonical).x;
        const double left = projection.toWorld({0.0, 0.0}).x;
        const double right = projection.toWorld({static_cast<double>(width - sidebar), 0.0}).x;
        first = static_cast<int>(std::ceil((left - x - 1.0) / period));
        last = static_cast<int>(std::floor((right - x + 1.0) / period));
    }
    const double outlineScale = grid.isWorld() ? 7.0 : 2.0;
    for (int k = first; k <= last; ++k) {
        const Hex copy{canonical.q + k * grid.width(), canonical.r};
        if (camera.scale >= outlineScale) {
            outline(r, copy, c, true, true);
            continue;
        }
        const Point p = projection.toScreen(hexToWorld(copy));
        line(r, {p.x - 3, p.y}, {p.x + 3, p.y}, c);
        line(r, {p.x, p.y - 3}, {p.x, p.y + 3}, c);
    }
}

}  // namespace kelmar
