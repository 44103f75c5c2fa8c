#include "AppIcon.h"

#include "Canvas.h"
#include "Noise.h"
#include "TerrainTextures.h"

#include <cmath>
#include <utility>

namespace kelmar::art {

namespace {

constexpr int iconSize = 256;
constexpr float radius = 122.0f;  // corner radius of the outer hexagon
constexpr Color rim = rgb(226, 186, 96);
constexpr Color edge = rgb(24, 32, 36);

std::vector<Vec> hexagon(Vec centre, float r)
{
    std::vector<Vec> points;
    for (int k = 0; k < 6; ++k) {
        float angle = (k * 60.0f - 90.0f) * 0.017453293f;  // corner 0 at the top
        points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return points;
}

// Land height of the island: positive on land, highest inland.
float island(float x, float y)
{
    float dx = (x - 124.0f) / 96.0f;
    float dy = (y - 132.0f) / 84.0f;
    return 0.62f - std::sqrt(dx * dx + dy * dy) + 0.4f * fbm(x / iconSize, y / iconSize, 3, 4, 301u);
}

}  // namespace

Image paintAppIcon()
{
    Image water = paintWater();
    Image meadow = paintMeadow();
    Image forest = paintBroadleafForest();
    Image mountains = paintMountains();
    Image map(iconSize, iconSize);
    for (int y = 0; y < iconSize; ++y) {
        for (int x = 0; x < iconSize; ++x) {
            float h = island(x + 0.5f, y + 0.5f);
            Color c = water.at(x, y);
            if (h > 0.0f) c = mix(rgb(214, 196, 140), meadow.at(x, y), smoothstep(0.0f, 0.04f, h));
            if (h > 0.3f) c = mix(c, forest.at(x, y), smoothstep(0.3f, 0.36f, h));
            if (h > 0.5f) c = mix(c, mountains.at(x, y), smoothstep(0.5f, 0.58f, h));
            if (h < 0.0f) c = mix(c, rgb(120, 170, 190), smoothstep(-0.05f, 0.0f, h) * 0.6f);
            map.at(x, y) = c;
        }
    }
    // A light hex grid over the island, as on the game map.
    Vec centre{128.0f, 128.0f};
    float cell = 30.0f;
    for (int r = -7; r <= 7; ++r) {
        for (int q = -7; q <= 7; ++q) {
            Vec at{centre.x + cell * 1.7320508f * (q + r * 0.5f), centre.y + cell * 1.5f * r};
            if (std::hypot(at.x - centre.x, at.y - centre.y) > radius) continue;
            auto h = hexagon(at, cell);
            for (int k = 0; k < 6; ++k)
                strokeLine(map, h[k], h[(k + 1) % 6], 2.5f, rgb(250, 246, 226, 0.4f));
        }
    }
    // Two armies facing each other before a capital.
    fillDisc(map, {128.0f, 128.0f}, 13.0f, edge);
    fillDisc(map, {128.0f, 128.0f}, 9.0f, rgb(240, 194, 99));
    for (auto [at, side] : {std::pair{Vec{90.0f, 162.0f}, rgb(64, 132, 176)},
                            std::pair{Vec{166.0f, 96.0f}, rgb(171, 76, 62)}}) {
        fillPolygon(map, {{at.x - 16, at.y - 12}, {at.x + 16, at.y - 12}, {at.x + 16, at.y + 12},
                          {at.x - 16, at.y + 12}}, edge);
        fillPolygon(map, {{at.x - 12, at.y - 8}, {at.x + 12, at.y - 8}, {at.x + 12, at.y + 8},
                          {at.x - 12, at.y + 8}}, side);
    }
    Image icon(iconSize, iconSize, withAlpha(edge, 0.0f));
    auto outer = hexagon(centre, radius);
    fillPolygon(icon, outer, edge);
    fillPolygon(icon, hexagon(centre, radius - 6.0f), rim);
    Image inner(iconSize, iconSize, withAlpha(edge, 0.0f));
    fillPolygon(inner, hexagon(centre, radius - 14.0f), rgb(255, 255, 255));
    for (int y = 0; y < iconSize; ++y)
        for (int x = 0; x < iconSize; ++x)
            blendPixel(icon, x, y, map.at(x, y), inner.at(x, y).a);
    return icon;
}

}  // namespace kelmar::art
