#include "Noise.h"
#include "Relief.h"
#include "TerrainTextures.h"

#include <cmath>

namespace kelmar::art {

namespace {

template <class Height>
Field heightField(Height height)
{
    Field h(cellSize, cellSize);
    for (int y = 0; y < cellSize; ++y)
        for (int x = 0; x < cellSize; ++x)
            h.at(x, y) = height(tileUnit(x, cellSize), tileUnit(y, cellSize));
    return h;
}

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

}  // namespace

Image paintHills()
{
    Field h = heightField([](float u, float v) {
        return 34.0f * bumps(u, v, 3, 91u, 0.42f) + 12.0f * bumps(u, v, 6, 92u, 0.4f) +
               3.0f * fbm(u, v, 8, 3, 93u);
    });
    float top = 0.0f;
    for (int y = 0; y < cellSize; ++y)
        for (int x = 0; x < cellSize; ++x) top = std::max(top, h.at(x, y));
    Image image(cellSize, cellSize);
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            float u = tileUnit(x, cellSize);
            float v = tileUnit(y, cellSize);
            float e = h.at(x, y) / top;
            Color c = mix(rgb(118, 124, 78), rgb(168, 152, 104), smoothstep(0.15f, 0.55f, e));
            c = mix(c, rgb(192, 176, 126), smoothstep(0.6f, 0.95f, e));
            c = brightened(c, 1.0f + 0.07f * fbm(u, v, 16, 2, 94u));
            float light = lightAt(h, x, y);
            c = brightened(c, 0.35f + 0.65f * light);
            c = mix(c, rgb(70, 70, 52), shadowAt(h, x, y, 24) * 0.45f);
            image.at(x, y) = c;
        }
    }
    return image;
}

Image paintMountains()
{
    Field h = heightField([](float u, float v) {
        float massif = bumps(u, v, 2, 101u, 0.5f);
        return 60.0f * massif * (0.35f + ridges(u, v, 3, 5, 102u)) + 6.0f * fbm(u, v, 16, 2, 103u);
    });
    float top = 0.0f;
    float bottom = 1e9f;
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            top = std::max(top, h.at(x, y));
            bottom = std::min(bottom, h.at(x, y));
        }
    }
    Image image(cellSize, cellSize);
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            float u = tileUnit(x, cellSize);
            float v = tileUnit(y, cellSize);
            float e = (h.at(x, y) - bottom) / (top - bottom);
            Color rock = mix(rgb(104, 110, 96), rgb(128, 132, 136), smoothstep(0.2f, 0.6f, e));
            rock = brightened(rock, 1.0f + 0.1f * fbm(u, v, 24, 2, 104u));
            float light = lightAt(h, x, y);
            float slope = std::abs(h.at(x + 1, y) - h.at(x - 1, y)) + std::abs(h.at(x, y + 1) - h.at(x, y - 1));
            // Snow lies on the heights and slides off the steepest faces.
            float snowLine = 0.58f + 0.08f * noise(u, v, 8, 105u);
            float snow = smoothstep(snowLine, snowLine + 0.06f, e) * smoothstep(7.0f, 3.5f, slope);
            Color c = mix(rock, rgb(238, 242, 248), snow);
            c = brightened(c, 0.3f + 0.7f * light);
            float shade = shadowAt(h, x, y, 32);
            c = mix(c, mix(rgb(48, 52, 62), rgb(120, 140, 170), snow), shade * 0.55f);
            image.at(x, y) = c;
        }
    }
    return image;
}

}  // namespace kelmar::art
