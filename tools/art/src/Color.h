#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelmar::art {

// Straight (not premultiplied) colour, channels 0 to 1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

constexpr Color rgb(int r, int g, int b, float a = 1.0f)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

inline Color mix(Color x, Color y, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

inline Color brightened(Color c, float factor)
{
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

inline Color withAlpha(Color c, float a)
{
    return {c.r, c.g, c.b, a};
}

// One channel as the byte that every image file stores.
inline std::uint8_t toByte(float v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace kelmar::art
