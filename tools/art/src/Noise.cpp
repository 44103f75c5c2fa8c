/*
 * Computes repeatable noise from integer hashes without stored state, so a result depends only on
 * its arguments. noise blends gradients at lattice corners and fbm sums octaves of it, while cells
 * and bumps work with distances to jittered lattice points. All of them repeat because lattice
 * indices are wrapped before hashing, which requires positive periods.
 */
#include "Noise.h"

#include <cmath>

namespace kelmar::art {

namespace {

// The remainder takes the sign of i, so -1 with period 4 gives -1 and is lifted to 3.
int wrap(int i, int period)
{
    i %= period;
    return i < 0 ? i + period : i;
}

// Runs from 0 to 1 with zero slope and curvature at both ends, which avoids visible creases along
// lattice lines.
float fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Dot product of the corner's hashed unit vector with the offset from that corner, hence 0 at the
// corner itself.
float gradient(int ix, int iy, int periodX, int periodY, std::uint32_t seed, float fx, float fy)
{
    std::uint32_t h = hash(static_cast<std::uint32_t>(wrap(ix, periodX)),
                           static_cast<std::uint32_t>(wrap(iy, periodY)), seed);
    float angle = unit(h) * 6.2831853f;
    return std::cos(angle) * fx + std::sin(angle) * fy;
}

}  // namespace

std::uint32_t hash(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    std::uint32_t h = a * 0x9E3779B9u ^ b * 0x85EBCA6Bu ^ c * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float unit(std::uint32_t h)
{
    // Keeping 24 bits lets the float hold the value exactly, so the largest result stays just
    // below 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float noise(float u, float v, int periodX, int periodY, std::uint32_t seed)
{
    float x = u * periodX;
    float y = v * periodY;
    float x0 = std::floor(x);
    float y0 = std::floor(y);
    int ix = static_cast<int>(x0);
    int iy = static_cast<int>(y0);
    float fx = x - x0;
    float fy = y - y0;
    float n00 = gradient(ix, iy, periodX, periodY, seed, fx, fy);
    float n10 = gradient(ix + 1, iy, periodX, periodY, seed, fx - 1.0f, fy);
    float n01 = gradient(ix, iy + 1, periodX, periodY, seed, fx, fy - 1.0f);
    float n11 = gradient(ix + 1, iy + 1, periodX, periodY, seed, fx - 1.0f, fy - 1.0f);
    float sx = fade(fx);
    float sy = fade(fy);
    float top = n00 + (n10 - n00) * sx;
    float bottom = n01 + (n11 - n01) * sx;
    // Unit gradients in two dimensions peak near 0.707, so the square root of 2 stretches the
    // range to about [-1, 1].
    return (top + (bottom - top) * sy) * 1.4142135f;
}

float fbm(float u, float v, int period, int octaves, std::uint32_t seed)
{
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int k = 0; k < octaves; ++k) {
        // Doubling the period keeps each octave periodic, and a different seed keeps octaves from
        // repeating the same gradients.
        sum += noise(u, v, period << k, seed + 7919u * k) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
    }
    return sum / total * 1.6f;
}

namespace {

struct LatticePoint {
    float x;
    float y;
    std::uint32_t id;
};

LatticePoint latticePoint(int i, int j, int period, std::uint32_t seed)
{
    std::uint32_t h = hash(static_cast<std::uint32_t>(wrap(i, period)),
                           static_cast<std::uint32_t>(wrap(j, period)), seed);
    // The hash uses wrapped indices but the position does not, so a point across the tile's edge
    // repeats its twin's jitter and still lies at the right distance.
    return {i + 0.1f + 0.8f * unit(h), j + 0.1f + 0.8f * unit(hash(h, 1u, seed)), h};
}

}  // namespace

float bumps(float u, float v, int period, std::uint32_t seed, float width)
{
    float x = u * period;
    float y = v * period;
    int ix = static_cast<int>(std::floor(x));
    int iy = static_cast<int>(std::floor(y));
    // Points left out are more than two widths away, where each adds less than exp(-4), about
    // 0.018. A width of 1 gives a reach of 3.
    int reach = static_cast<int>(std::ceil(width * 2.0f)) + 1;
    float sum = 0.0f;
    for (int j = iy - reach; j <= iy + reach; ++j) {
        for (int i = ix - reach; i <= ix + reach; ++i) {
            LatticePoint p = latticePoint(i, j, period, seed);
            float d2 = ((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y)) / (width * width);
            sum += (0.4f + 0.6f * unit(hash(p.id, 2u, seed))) * std::exp(-d2);
        }
    }
    // The sum is not normalised, so overlapping bumps can exceed 1.
    return sum;
}

CellSample cells(float u, float v, int period, std::uint32_t seed)
{
    float x = u * period;
    float y = v * period;
    int ix = static_cast<int>(std::floor(x));
    int iy = static_cast<int>(std::floor(y));
    CellSample best{1e9f, 1e9f, 0, 0.0f, 0.0f};
    for (int j = iy - 1; j <= iy + 1; ++j) {
        for (int i = ix - 1; i <= ix + 1; ++i) {
            LatticePoint p = latticePoint(i, j, period, seed);
            float dx = p.x - x;
            float dy = p.y - y;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < best.nearest) {
                // The former nearest distance becomes the second; it is read before best is
                // overwritten.
                best = {d, best.nearest, p.id, dx, dy};
            } else if (d < best.second) {
                best.second = d;
            }
        }
    }
    return best;
}

}  // namespace kelmar::art
