#include "Relief.h"

#include <algorithm>
#include <cmath>

namespace kelmar::art {

namespace {

// Towards the light: up-left on the map and well above the horizon.
constexpr float lightX = -0.5f;
constexpr float lightY = -0.5f;
constexpr float lightZ = 0.7071068f;
// Shadows fall at this many texels of height per texel of distance.
constexpr float shadowSlope = 0.8f;

}  // namespace

float lightAt(const Field& height, int x, int y)
{
    float dx = (height.at(x + 1, y) - height.at(x - 1, y)) * 0.5f;
    float dy = (height.at(x, y + 1) - height.at(x, y - 1)) * 0.5f;
    float length = std::sqrt(dx * dx + dy * dy + 1.0f);
    float lambert = (-dx * lightX - dy * lightY + lightZ) / length;
    return std::max(lambert, 0.0f) / lightZ;
}

float shadowAt(const Field& height, int x, int y, int reach)
{
    float here = height.at(x, y);
    float excess = 0.0f;
    for (int s = 1; s <= reach; ++s) {
        float above = height.at(x - s, y - s) - here - s * 1.4142135f * shadowSlope;
        excess = std::max(excess, above);
    }
    return std::min(excess / 4.0f, 1.0f);
}

}  // namespace kelmar::art
