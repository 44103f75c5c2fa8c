#include "Crowns.h"
#include "Noise.h"
#include "Relief.h"
#include "TerrainTextures.h"
#include "Texels.h"

#include <cmath>
#include <span>

namespace kelmar::art {

namespace {

// Ground between the crowns: base colour, patches of a second one.
Image paintGround(Color base, Color patches, std::uint32_t seed)
{
    Image ground(cellSize, cellSize);
    forEachTexel([&](int x, int y, float u, float v) {
        Color c = mix(base, patches, smoothstep(-0.2f, 0.5f, fbm(u, v, 5, 3, seed)) * 0.7f);
        ground.at(x, y) = brightened(c, 1.0f + 0.12f * fbm(u, v, 16, 2, seed + 1u));
    });
    return ground;
}

// Lit crowns over the ground; crowns cast shadows on the ground and on
// lower neighbours.
Image paintCanopy(const Canopy& canopy, std::span<const Color> foliage, Image image,
                  float shadowStrength, std::uint32_t seed)
{
    forEachTexel([&](int x, int y, float u, float v) {
        std::uint32_t owner = canopy.owner.at(x, y);
        Color c = image.at(x, y);
        if (owner != 0) {
            c = foliage[hash(owner, 5u, seed) % foliage.size()];
            c = brightened(c, 0.92f + 0.16f * unit(hash(owner, 6u, seed)));
            c = brightened(c, 1.0f + 0.1f * noise(u, v, 64, seed));
            c = brightened(c, 0.45f + 0.55f * lightAt(canopy.height, x, y));
        }
        c = brightened(c, 1.0f - shadowStrength * shadowAt(canopy.height, x, y, 18));
        image.at(x, y) = c;
    });
    return image;
}

}  // namespace

Image paintBroadleafForest()
{
    auto crowns = scatterCrowns(cellSize, 11, 12.0f, 19.0f, 111u, [](float u, float v) {
        return 0.93f + 0.2f * noise(u, v, 3, 112u);
    });
    static constexpr Color foliage[] = {rgb(56, 98, 72), rgb(64, 106, 70), rgb(48, 88, 70),
                                        rgb(72, 110, 72), rgb(60, 96, 66)};
    return paintCanopy(growCanopy(cellSize, crowns, CrownShape::Round), foliage,
                       paintGround(rgb(28, 50, 44), rgb(40, 58, 40), 114u), 0.5f, 113u);
}

Image paintConiferForest()
{
    auto crowns = scatterCrowns(cellSize, 18, 7.5f, 11.0f, 121u, [](float u, float v) {
        return 0.9f + 0.25f * noise(u, v, 4, 122u);
    });
    static constexpr Color foliage[] = {rgb(40, 80, 68), rgb(48, 88, 70), rgb(36, 72, 62),
                                        rgb(54, 92, 66)};
    return paintCanopy(growCanopy(cellSize, crowns, CrownShape::Pointed), foliage,
                       paintGround(rgb(28, 46, 38), rgb(52, 54, 36), 124u), 0.55f, 123u);
}

Image paintScrub()
{
    auto crowns = scatterCrowns(cellSize, 16, 4.5f, 8.0f, 131u, [](float u, float v) {
        return 0.45f + 0.5f * fbm(u, v, 3, 3, 132u);
    });
    static constexpr Color foliage[] = {rgb(92, 108, 62), rgb(104, 116, 66), rgb(82, 100, 60)};
    return paintCanopy(growCanopy(cellSize, crowns, CrownShape::Round), foliage,
                       paintGround(rgb(170, 160, 112), rgb(132, 144, 90), 134u), 0.35f, 133u);
}

}  // namespace kelmar::art
