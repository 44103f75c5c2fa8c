#pragma once

#include <array>
#include <cstdint>

namespace kelmar {

// Pointy-top hexes of circumradius 1; x grows to the right, y downward.
inline constexpr double sqrt3 = 1.7320508075688772;
inline constexpr double pi = 3.141592653589793;

struct Hex {
    std::int32_t q = 0;
    std::int32_t r = 0;
    friend bool operator==(Hex, Hex) = default;
};

struct Point {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(Point, Point) = default;
};

// East, north-east, north-west, west, south-west, south-east.
std::array<Hex, 6> neighbors(Hex h);
int distance(Hex a, Hex b);
Point hexToWorld(Hex h);
Hex worldToHex(Point p);
// Corner 0 is the top one, then clockwise on screen.
std::array<Point, 6> corners(Hex h);

}  // namespace kelmar
