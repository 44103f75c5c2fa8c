#include "Canvas.h"
#include "Noise.h"
#include "TerrainTextures.h"
#include "Texels.h"

#include <cmath>

namespace kelmar::art {

namespace {

// Bright thin crests of small waves, broken into short arcs.
float rippleCrest(float u, float v, std::uint32_t seed)
{
    float phase = 11.0f * v + 1.0f * u + 0.5f * fbm(u, v, 3, 3, seed);
    float crest = std::pow(std::max(std::sin(6.2831853f * phase), 0.0f), 10.0f);
    return crest * smoothstep(0.05f, 0.5f, noise(u, v, 12, 6, seed + 1u));
}

// Tufts of reeds on the banks, never in open water.
void plantReeds(Image& image, const Field& pool)
{
    for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 16; ++i) {
            std::uint32_t h = hash(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), 84u);
            Vec base{(i + unit(h)) * 16.0f, (j + unit(hash(h, 1u, 84u))) * 16.0f};
            float p = pool.at(static_cast<int>(base.x), static_cast<int>(base.y));
            if (p > 0.17f || unit(hash(h, 2u, 84u)) > smoothstep(-0.35f, 0.12f, p)) continue;
            for (int k = 0; k < 7; ++k) {
                std::uint32_t s = hash(h, 10u + k, 84u);
                Vec root{base.x + (unit(s) - 0.5f) * 9.0f, base.y + (unit(hash(s, 1u, 84u)) - 0.5f) * 4.0f};
                float lean = (unit(hash(s, 2u, 84u)) - 0.5f) * 6.0f;
                float tall = 9.0f + 6.0f * unit(hash(s, 3u, 84u));
                Vec tip{root.x + lean, root.y - tall};
                // Its shadow falls to the south-east, away from the light.
                strokeLine(image, {root.x + 1.5f, root.y + 1.0f}, {tip.x + 3.0f, tip.y + 2.0f}, 2.0f,
                           rgb(40, 60, 40, 0.5f));
                strokeLine(image, root, tip, 1.8f,
                           mix(rgb(118, 136, 70), rgb(176, 178, 102), unit(hash(s, 4u, 84u))));
            }
        }
    }
}

}  // namespace

Image paintWater()
{
    Image image(cellSize, cellSize);
    forEachTexel([&](int x, int y, float u, float v) {
        Color c = mix(rgb(48, 98, 130), rgb(64, 118, 148), 0.5f + 0.5f * fbm(u, v, 4, 4, 71u));
        float trough = rippleCrest(u, fraction(v + 0.04f), 72u);
        c = brightened(c, 1.0f - 0.12f * trough);
        c = mix(c, rgb(150, 194, 214), rippleCrest(u, v, 72u) * 0.45f);
        image.at(x, y) = c;
    });
    return image;
}

Image paintWetland()
{
    Image image(cellSize, cellSize);
    Field pool = sampleField([](float u, float v) { return fbm(u, v, 3, 4, 81u); });
    forEachTexel([&](int x, int y, float u, float v) {
        Color ground = mix(rgb(84, 116, 80), rgb(108, 132, 88), 0.5f + 0.5f * fbm(u, v, 6, 3, 82u));
        ground = brightened(ground, 1.0f + 0.08f * noise(u, v, 48, 83u));
        float p = pool.at(x, y);
        Color water = mix(rgb(40, 82, 96), rgb(58, 104, 116), smoothstep(0.25f, 0.7f, p));
        // A sunlit rim on the far bank, a dark one on the near bank.
        float rim = (pool.at(x - 1, y - 1) - pool.at(x + 1, y + 1)) * 40.0f;
        water = brightened(water, 1.0f + std::clamp(rim, -0.3f, 0.3f) * smoothstep(0.34f, 0.2f, p));
        Color mud = rgb(92, 96, 70);
        Color c = mix(ground, mud, smoothstep(0.05f, 0.16f, p));
        image.at(x, y) = mix(c, water, smoothstep(0.16f, 0.2f, p));
    });
    plantReeds(image, pool);
    return image;
}

}  // namespace kelmar::art
