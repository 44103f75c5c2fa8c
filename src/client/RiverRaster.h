#pragma once

// The rivers of the world raster: every side near the view a line of single pixels, coloured by
// the river's width, with a pixel on its bridge.

#include "Camera.h"
#include "RiverGeometry.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kelmar {

// A raster of the area's size, of which only the pixels inside clip (relative to the area) are
// touched; points are window points.
struct RiverRaster {
    const SDL_Rect& area;
    const SDL_Rect& clip;
    std::vector<std::uint32_t>& pixels;

    void side(Point a, Point b, const RiverEdge& edge) const;
    // The line between two pixels of the area.
    void line(int x0, int y0, int x1, int y1, std::uint32_t colour) const;
    void bridge(Point a, Point b) const;
    bool inside(int x, int y) const;
};

std::uint32_t riverPixel(const RiverEdge& edge);

// Every river side of source near lo .. hi as project places it.
template <typename Project>
void rasterProjectedRivers(const Map& source, const WorldRivers& rivers, Point lo, Point hi, Project&& project,
                  const RiverRaster& raster)
{
    riverSegments(source, rivers.rows, rivers.sides, lo, hi, project,
                  [&](Point a, Point b, const RiverEdge& edge) { raster.side(a, b, edge); });
}

// The same as the camera places them, the ends of many sides worked out together.
void rasterRivers(const Map& source, const WorldRivers& rivers, Point lo, Point hi, const Camera& camera,
                  const RiverRaster& raster);

}  // namespace kelmar
