/*
 * Scatters crowns over a tile and then rasterises them into a height field with an owner for each
 * texel. The random values come from hashes of the lattice cell and the seed, so a layout can be
 * repeated. Crowns that cross an edge continue on the opposite side, because the canopy's grids
 * wrap their indices.
 */
#include "Crowns.h"

#include "Noise.h"

#include <cmath>

namespace kelmar::art {

std::vector<Crown> scatterCrowns(int size, int grid, float minRadius, float maxRadius,
                                 std::uint32_t seed, const std::function<float(float, float)>& density)
{
    std::vector<Crown> crowns;
    float step = static_cast<float>(size) / grid;
    for (int j = 0; j < grid; ++j) {
        for (int i = 0; i < grid; ++i) {
            std::uint32_t h = hash(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), seed);
            float x = (i + unit(hash(h, 1u, seed))) * step;
            float y = (j + unit(hash(h, 2u, seed))) * step;
            // density receives tile units. A result of 0 or less clears the cell and 1 or more
            // keeps its crown, since unit stays below 1.
            if (unit(h) >= density(x / size, y / size)) continue;
            float radius = minRadius + (maxRadius - minRadius) * unit(hash(h, 3u, seed));
            // Setting the lowest bit keeps the id from being 0, which marks texels without a
            // crown.
            crowns.push_back({x, y, radius, radius * (0.8f + 0.4f * unit(hash(h, 4u, seed))),
                              h | 1u});
        }
    }
    return crowns;
}

Canopy growCanopy(int size, const std::vector<Crown>& crowns, CrownShape shape)
{
    Canopy canopy{Field(size, size), Grid<std::uint32_t>(size, size)};
    for (const Crown& c : crowns) {
        // The outline extends to at most 1.01 radii for round crowns and 1.02 for pointed ones, so
        // 1.2 leaves a margin.
        int reach = static_cast<int>(std::ceil(c.radius * 1.2f));
        float phase = unit(c.id) * 6.2831853f;
        float phase2 = unit(hash(c.id, 7u, 0u)) * 6.2831853f;
        for (int y = -reach; y <= reach; ++y) {
            for (int x = -reach; x <= reach; ++x) {
                // tx and ty stay unwrapped so that distances to the centre hold across an edge;
                // at() wraps them on access.
                int tx = static_cast<int>(std::floor(c.x)) + x;
                int ty = static_cast<int>(std::floor(c.y)) + y;
                float dx = tx + 0.5f - c.x;
                float dy = ty + 0.5f - c.y;
                float angle = std::atan2(dy, dx);
                // Irregular outlines: leafy clumps for round crowns, branch tips for pointed.
                float lobes = shape == CrownShape::Round
                                  ? 0.06f * std::cos(3.0f * angle + phase) +
                                        0.05f * std::cos(7.0f * angle + phase2)
                                  : 0.08f * std::cos(7.0f * angle + phase) +
                                        0.04f * std::cos(3.0f * angle + phase2);
                float edge = c.radius * (0.9f + lobes);
                float d = std::hypot(dx, dy) / edge;
                if (d >= 1.0f) continue;
                // Round crowns are domes and pointed ones near-cones: at d = 0.6 they keep 0.8 and
                // about 0.33 of the height.
                float h = shape == CrownShape::Round ? c.height * std::sqrt(1.0f - d * d)
                                                     : c.height * (1.0f - d) * (1.0f - d * 0.3f);
                // Leaf clusters catch the light unevenly.
                h += c.radius * 0.12f *
                     noise(static_cast<float>(tx) / size, static_cast<float>(ty) / size, 40,
                           c.id);
                // Heights start at 0, so a rim that the noise pushes to 0 or below stays bare. On
                // a tie the earlier crown keeps the texel.
                if (h > canopy.height.at(tx, ty)) {
                    canopy.height.at(tx, ty) = h;
                    canopy.owner.at(tx, ty) = c.id;
                }
            }
        }
    }
    return canopy;
}

}  // namespace kelmar::art
