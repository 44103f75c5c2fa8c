#pragma once

#include <cmath>
#include <cstdint>

namespace kelmar::art {

// The noise functions here are periodic: with u and v in tile units,
// shifting either by 1 gives the same value, so textures made from them wrap
// exactly.

std::uint32_t hash(std::uint32_t a, std::uint32_t b, std::uint32_t c);
// A number in [0, 1) from a hash.
float unit(std::uint32_t h);

// Gradient noise in about [-1, 1] on a lattice of periodX by periodY cells per tile.
float noise(float u, float v, int periodX, int periodY, std::uint32_t seed);
inline float noise(float u, float v, int period, std::uint32_t seed)
{
    return noise(u, v, period, period, seed);
}

// Octaves of noise, each twice as fine as the one before; about [-1, 1].
float fbm(float u, float v, int period, int octaves, std::uint32_t seed);

// Nearest and second-nearest jittered lattice points (distances in lattice cells).
struct CellSample {
    float nearest = 0.0f;
    float second = 0.0f;
    std::uint32_t id = 0;
    float dx = 0.0f;  // from the sample to the nearest point
    float dy = 0.0f;
};
CellSample cells(float u, float v, int period, std::uint32_t seed);

// A landscape of round bumps, one on each jittered lattice point, each
// with its own height in [0.4, 1]; width is the bumps' radius in cells.
float bumps(float u, float v, int period, std::uint32_t seed, float width);

inline float smoothstep(float edge0, float edge1, float x)
{
    float t = (x - edge0) / (edge1 - edge0);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return t * t * (3.0f - 2.0f * t);
}

inline float fraction(float x)
{
    return x - std::floor(x);
}

// The shortest signed distance from c to x on a circle of length 1.
inline float wrappedOffset(float x, float c)
{
    return fraction(x - c + 0.5f) - 0.5f;
}

// Texel centre to tile units.
inline float tileUnit(int texel, int size)
{
    return (static_cast<float>(texel) + 0.5f) / static_cast<float>(size);
}

}  // namespace kelmar::art
