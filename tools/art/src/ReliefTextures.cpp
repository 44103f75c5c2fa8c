#include "Crowns.h"
#include "Noise.h"
#include "Relief.h"
#include "TerrainTextures.h"
#include "Texels.h"

#include <algorithm>
#include <cmath>

namespace kelmar::art {

namespace {

// Sharp crests where the noise crosses zero, summed over octaves.
float ridges(float u, float v, int period, int octaves, std::uint32_t seed)
{
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int k = 0; k < octaves; ++k) {
        float r = 1.0f - std::abs(noise(u, v, period << k, seed + 31u * k));
        sum += r * r * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
    }
    return sum / total;
}

// A round hill centred on (cu, cv) on the wrapping tile.
float mound(float u, float v, float cu, float cv, float width)
{
    float du = wrappedOffset(u, cu) / width;
    float dv = wrappedOffset(v, cv) / width;
    return std::exp(-(du * du + dv * dv));
}

// One broad hill in the middle of every hexagon with lower ones around it.
float hillHeight(float u, float v)
{
    float wu = u + 0.04f * fbm(u, v, 3, 2, 97u);
    float wv = v + 0.04f * fbm(u, v, 3, 2, 98u);
    return 40.0f * mound(wu, wv, 0.48f, 0.45f, 0.17f) + 24.0f * mound(wu, wv, 0.2f, 0.74f, 0.12f) +
           24.0f * mound(wu, wv, 0.78f, 0.76f, 0.12f) + 20.0f * mound(wu, wv, 0.0f, 0.0f, 0.14f) +
           10.0f * bumps(u, v, 6, 92u, 0.4f) + 2.0f * fbm(u, v, 8, 2, 93u);
}

}  // namespace

Image paintHills()
{
    Field ground = sampleField(hillHeight);
    float top = span(ground).high;
    // Bushes gather in the valleys, leaving the crests bare.
    auto bushes = scatterCrowns(cellSize, 20, 3.0f, 5.0f, 96u, [top](float u, float v) {
        return 0.35f * smoothstep(0.35f, 0.1f, hillHeight(u, v) / top);
    });
    Canopy canopy = growCanopy(cellSize, bushes, CrownShape::Round);
    Field h = ground;
    forEachTexel([&](int x, int y, float, float) { h.at(x, y) += canopy.height.at(x, y); });
    Image image(cellSize, cellSize);
    forEachTexel([&](int x, int y, float u, float v) {
        float e = ground.at(x, y) / top;
        Color c = mix(rgb(118, 124, 78), rgb(164, 152, 100), smoothstep(0.15f, 0.55f, e));
        c = mix(c, rgb(186, 178, 122), smoothstep(0.6f, 0.95f, e));
        // Tussocks on the slopes, grass combed by the wind.
        float tussocks = smoothstep(0.1f, 0.6f, fbm(u, v, 16, 2, 94u));
        c = brightened(c, 1.0f - 0.16f * tussocks + 0.1f * noise(u, v, 24, 96, 95u));
        if (canopy.owner.at(x, y) != 0) c = rgb(86, 100, 58);
        c = brightened(c, 0.3f + 0.7f * lightAt(h, x, y));
        c = mix(c, rgb(70, 70, 52), shadowAt(h, x, y, 24) * 0.45f);
        image.at(x, y) = c;
    });
    return image;
}

namespace {

// A faceted peak: the faces' slopes meet in sharp ridges. Distances wrap
// like the tile.
float pyramid(float u, float v, float cu, float cv, float size, std::uint32_t seed)
{
    float du = wrappedOffset(u, cu) / size;
    float dv = wrappedOffset(v, cv) / size;
    float reach = 0.0f;
    for (std::uint32_t k = 0; k < 5; ++k) {
        float angle = (k + 0.6f * unit(hash(k, seed, 109u))) * 1.2566371f;
        reach = std::max(reach, du * std::cos(angle) + dv * std::sin(angle));
    }
    return std::max(1.0f - reach, 0.0f);
}

// The main summit in the middle of the tile, a second at its corners, so
// every hexagon shows a whole mountain.
float summits(float u, float v)
{
    return std::max({pyramid(u, v, 0.5f, 0.46f, 0.36f, 1u), 0.7f * pyramid(u, v, 0.0f, 0.0f, 0.3f, 2u),
                     0.45f * pyramid(u, v, 0.04f, 0.55f, 0.2f, 3u),
                     0.45f * pyramid(u, v, 0.56f, 0.04f, 0.2f, 4u),
                     0.35f * pyramid(u, v, 0.3f, 0.8f, 0.16f, 5u),
                     0.35f * pyramid(u, v, 0.78f, 0.28f, 0.16f, 6u)});
}

}  // namespace

Image paintMountains()
{
    Field h = sampleField([](float u, float v) {
        float wu = u + 0.05f * fbm(u, v, 3, 2, 106u);
        float wv = v + 0.05f * fbm(u, v, 3, 2, 107u);
        float peak = summits(wu, wv);
        // Gullies score the faces.
        return 110.0f * peak + 30.0f * peak * ridges(wu, wv, 8, 3, 102u) +
               3.0f * fbm(u, v, 16, 2, 103u);
    });
    Span heights = span(h);
    Image image(cellSize, cellSize);
    forEachTexel([&](int x, int y, float u, float v) {
        float e = (h.at(x, y) - heights.low) / (heights.high - heights.low);
        Color rock = mix(rgb(108, 102, 88), rgb(118, 120, 124), smoothstep(0.1f, 0.45f, e));
        // Weathered rock: blotches of lichen and scree.
        rock = brightened(rock, 1.0f + 0.14f * fbm(u, v, 12, 2, 104u));
        float light = lightAt(h, x, y);
        float slope = std::abs(h.at(x + 1, y) - h.at(x - 1, y)) + std::abs(h.at(x, y + 1) - h.at(x, y - 1));
        // Snow lies on the heights and slides off the steepest faces.
        float snowLine = 0.5f + 0.1f * noise(u, v, 8, 105u);
        float snow = smoothstep(snowLine, snowLine + 0.06f, e) * smoothstep(20.0f, 10.0f, slope);
        Color c = mix(rock, rgb(240, 244, 250), snow);
        c = brightened(c, 0.45f + 0.55f * light);
        float shade = shadowAt(h, x, y, 40);
        c = mix(c, mix(rgb(60, 62, 70), rgb(140, 156, 188), snow), shade * 0.35f);
        image.at(x, y) = c;
    });
    return image;
}

}  // namespace kelmar::art
