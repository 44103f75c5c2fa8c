#pragma once

#include "Hex.h"

#include <array>
#include <cstdint>

namespace kelmar {

// The square of atlas-cell space laid over one hexagon.
struct TerrainTextureFrame {
    Point center;
    double extent = 1.0;

    Point uv(Point p) const { return {(p.x - center.x) / extent + 0.5, (p.y - center.y) / extent + 0.5}; }
};

TerrainTextureFrame terrainTextureFrame(const std::array<Point, 6>& corners);
// Element 0 is the centre, elements 1 to 6 the corners, in cell units.
std::array<Point, 7> terrainTextureUV(const std::array<Point, 6>& corners);
// Shifts hills and farmland slightly per field, and mirrors farmland, so neighbours differ.
Point terrainVariantUV(Point uv, std::uint32_t variation, bool mirror);

}  // namespace kelmar
