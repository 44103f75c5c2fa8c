#include "CityMarkers.h"

#include "Buildings.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace kelmar::art {

namespace {

constexpr int pictureSize = 256;
constexpr Color roofs[] = {rgb(176, 72, 50), rgb(150, 60, 44), rgb(188, 98, 60), rgb(100, 106, 120)};
constexpr Color spire = rgb(84, 136, 118);
constexpr Color highRiseRoofs[] = {rgb(170, 176, 180), rgb(196, 186, 160), rgb(120, 128, 140)};

struct Settlement {
    int houses;
    int towers;
    int highRises;
    float radius;  // of the ground the buildings stand on
    float scale;   // of each house: small places get larger houses to stay legible
    bool walls;
    std::uint32_t seed;
};

constexpr Settlement village{3, 1, 0, 58.0f, 1.3f, false, 1u};
constexpr Settlement town{8, 1, 0, 76.0f, 1.1f, false, 2u};
constexpr Settlement city{15, 2, 0, 70.0f, 1.0f, true, 3u};
constexpr Settlement metropolis{24, 1, 8, 74.0f, 1.0f, false, 4u};
constexpr Settlement marker{8, 1, 0, 66.0f, 1.0f, true, 5u};

constexpr float centreX = 124.0f;
constexpr float centreY = 152.0f;
// Ground seen at a slant: depth is foreshortened.
constexpr float slant = 0.62f;

Vec sunflower(int i, int n, float radius)
{
    float r = radius * std::sqrt((i + 0.5f) / n);
    float angle = i * 2.3999632f;
    return {centreX + r * std::cos(angle), centreY + r * std::sin(angle) * slant};
}

// The towers of a town wall, in order around the town.
using Ring = std::vector<Vec>;

std::vector<Building> layOut(const Settlement& s)
{
    std::vector<Building> buildings;
    int n = s.towers + s.highRises + s.houses;
    for (int i = 0; i < n; ++i) {
        std::uint32_t h = hash(static_cast<std::uint32_t>(i), s.seed, 201u);
        Vec at = sunflower(i, n, s.radius);
        at.x += (unit(h) - 0.5f) * 8.0f;
        if (i < s.highRises) {
            buildings.push_back({BuildingKind::HighRise, at, 32.0f + 10.0f * unit(hash(h, 1u, 201u)),
                                 0.0f, 74.0f + 40.0f * unit(hash(h, 2u, 201u)),
                                 highRiseRoofs[hash(h, 4u, 201u) % 3u]});
        } else if (i < s.highRises + s.towers) {
            buildings.push_back({BuildingKind::Tower, at, 28.0f, 52.0f,
                                 62.0f + 8.0f * unit(hash(h, 2u, 201u)), spire});
        } else {
            buildings.push_back({BuildingKind::House, at, 46.0f + 20.0f * unit(hash(h, 1u, 201u)),
                                 20.0f + 10.0f * unit(hash(h, 2u, 201u)),
                                 17.0f + 8.0f * unit(hash(h, 3u, 201u)),
                                 roofs[hash(h, 4u, 201u) % 4u]});
        }
    }
    for (Building& b : buildings) {
        if (b.kind != BuildingKind::House) continue;
        b.width *= s.scale;
        b.depth *= s.scale;
        b.height *= s.scale;
    }
    // Far buildings first, so nearer ones hide them.
    std::stable_sort(buildings.begin(), buildings.end(),
                     [](const Building& a, const Building& b) { return a.ground.y < b.ground.y; });
    return buildings;
}

// The wall stands a little south of the houses' ground so it fronts them.
constexpr float ringY = centreY + 8.0f;

Ring wallRing(const Settlement& s)
{
    Ring ring;
    for (int k = 0; k < 8; ++k) {
        float angle = k * 0.7853982f + 0.39f;
        ring.push_back({centreX + (s.radius + 18.0f) * std::cos(angle),
                        ringY + (s.radius + 18.0f) * std::sin(angle) * slant});
    }
    return ring;
}

// The texels within radius of any opaque texel.
float nearbyCover(const Image& layer, int x, int y, int radius)
{
    float cover = 0.0f;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius)
                cover = std::max(cover, layer.at(x + dx, y + dy).a);
    return cover;
}

// Draws one piece with a thin ink line around it, which keeps
// neighbouring buildings apart when the picture is small.
void drawInked(Image& layer, const std::function<void(Image&)>& draw)
{
    Image piece(pictureSize, pictureSize, withAlpha(ink, 0.0f));
    draw(piece);
    for (int y = 0; y < pictureSize; ++y) {
        for (int x = 0; x < pictureSize; ++x) {
            float line = nearbyCover(piece, x, y, 2);
            if (line <= 0.0f) continue;
            blendPixel(layer, x, y, ink, line * 0.9f);
            blendPixel(layer, x, y, piece.at(x, y));
        }
    }
}

// The half of the ring behind the town (front = false) or before it.
void drawRing(Image& image, const Ring& ring, bool front)
{
    std::size_t n = ring.size();
    for (std::size_t k = 0; k < n; ++k) {
        Vec a = ring[k];
        Vec b = ring[(k + 1) % n];
        if (((a.y + b.y) * 0.5f > ringY) == front)
            drawInked(image, [&](Image& piece) { drawWall(piece, a, b, 16.0f); });
    }
    for (Vec t : ring) {
        if ((t.y > ringY) != front) continue;
        drawInked(image, [&](Image& piece) {
            drawBuilding(piece, {BuildingKind::WallTower, t, 18.0f, 10.0f, 28.0f, spire});
        });
    }
}

// Buildings on a dark halo with a shadow to the south-east, so that the
// picture stands out on any terrain even when drawn 20 pixels wide.
Image paintSettlement(const Settlement& s)
{
    Image layer(pictureSize, pictureSize, withAlpha(ink, 0.0f));
    Ring ring = s.walls ? wallRing(s) : Ring{};
    drawRing(layer, ring, false);
    for (const Building& b : layOut(s))
        drawInked(layer, [&](Image& piece) { drawBuilding(piece, b); });
    drawRing(layer, ring, true);
    Image picture(pictureSize, pictureSize, withAlpha(ink, 0.0f));
    for (int y = 0; y < pictureSize; ++y) {
        for (int x = 0; x < pictureSize; ++x) {
            blendPixel(picture, x, y, ink, 0.4f * nearbyCover(layer, x - 7, y - 5, 4));
            blendPixel(picture, x, y, ink, 0.85f * nearbyCover(layer, x, y, 5));
            blendPixel(picture, x, y, layer.at(x, y));
        }
    }
    return picture;
}

}  // namespace

Image paintCityMarker()
{
    return paintSettlement(marker);
}

Image paintCitySizeMarkers()
{
    Image sheet(4 * pictureSize, pictureSize);
    int style = 0;
    for (const Settlement& s : {village, town, city, metropolis})
        paste(sheet, paintSettlement(s), pictureSize * style++, 0);
    return sheet;
}

}  // namespace kelmar::art
