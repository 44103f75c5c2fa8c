#include "TerrainTexture.h"

#include <algorithm>

namespace kelmar {

TerrainTextureFrame terrainTextureFrame(const std::array<Point, 6>& corners)
{
    TerrainTextureFrame frame;
    frame.center = {0.0, 0.0};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& c : corners) {
        frame.center.x += c.x / 6.0;
        frame.center.y += c.y / 6.0;
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // The hexagon covers the middle 78 % of its cell along its longer axis.
    frame.extent = std::max(maxY - minY, maxX - minX) / 0.78;
    if (!(frame.extent > 1e-9))
        frame.extent = 1e-9;
    return frame;
}

std::array<Point, 7> terrainTextureUV(const std::array<Point, 6>& corners)
{
    const TerrainTextureFrame frame = terrainTextureFrame(corners);
    std::array<Point, 7> result;
    result[0] = {0.5, 0.5};
    for (int i = 0; i < 6; ++i)
        result[i + 1] = frame.uv(corners[i]);
    return result;
}

Point terrainVariantUV(Point uv, std::uint32_t variation, bool mirror)
{
    double dx = uv.x - 0.5;
    const double dy = uv.y - 0.5;
    if (mirror && (variation & 16u) != 0)
        dx = -dx;
    const auto offset = [&](int shift) {
        return (static_cast<double>((variation >> shift) % 3u) - 1.0) * 0.015;
    };
    return {dx * 0.94 + 0.5 + offset(8), dy * 0.94 + 0.5 + offset(12)};
}

}  // namespace kelmar
