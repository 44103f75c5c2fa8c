#pragma once

#include "Grid.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kelmar::art {

// One tree or bush seen from above.
struct Crown {
    float x = 0.0f;  // centre in texels
    float y = 0.0f;
    float radius = 0.0f;
    float height = 0.0f;  // in texels, for lighting
    std::uint32_t id = 0;
};

enum class CrownShape { Round, Pointed };

// One crown per cell of a grid x grid lattice over a size x size tile, kept
// where a hash falls below density(u, v), so clearings follow the density.
std::vector<Crown> scatterCrowns(int size, int grid, float minRadius, float maxRadius,
                                 std::uint32_t seed, const std::function<float(float, float)>& density);

// A canopy: height of the highest crown at each texel and which crown it is
// (0 where there is none).
struct Canopy {
    Field height;
    Grid<std::uint32_t> owner;
};

Canopy growCanopy(int size, const std::vector<Crown>& crowns, CrownShape shape);

}  // namespace kelmar::art
