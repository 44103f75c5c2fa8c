#pragma once

#include <array>
#include <cmath>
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

inline Point hexToWorld(Hex h)
{
    return {sqrt3 * (h.q + 0.5 * h.r), 1.5 * h.r};
}

// std::round (halves away from zero) without the library call: below 2^52 adding the largest
// double under one half and truncating gives the same value; above it every double is whole.
inline double roundHalfAway(double x)
{
    constexpr double whole = 4503599627370496.0;
    if (!(std::abs(x) < whole))
        return x;
    return static_cast<double>(static_cast<std::int64_t>(x + std::copysign(0.49999999999999994, x)));
}

// roundHalfAway as an int, for values well within the range of int: one conversion, which
// several vector lanes take at once.
inline int roundToInt(double x)
{
    return static_cast<int>(x + std::copysign(0.49999999999999994, x));
}

// The part of worldToHex that depends on x alone, so that a row of points can work it out once
// per column.
inline double hexColumnPart(double x)
{
    return 0.5773502691896257 * x;
}

// worldToHex of (x, y) from hexColumnPart(x).
inline Hex worldToHexOfColumn(double columnPart, double y)
{
    const double q = columnPart - y / 3.0;
    const double r = 0.6666666666666666 * y;
    const double s = -q - r;
    double rq = roundHalfAway(q);
    double rr = roundHalfAway(r);
    const double rs = roundHalfAway(s);
    const double dq = std::abs(rq - q);
    const double dr = std::abs(rr - r);
    const double ds = std::abs(rs - s);
    if (dq > dr && dq > ds)
        rq = -rr - rs;
    else if (dr > ds)
        rr = -rq - rs;
    return {static_cast<std::int32_t>(rq), static_cast<std::int32_t>(rr)};
}

inline Hex worldToHex(Point p)
{
    return worldToHexOfColumn(hexColumnPart(p.x), p.y);
}

// Corner 0 is the top one, then clockwise on screen.
std::array<Point, 6> corners(Hex h);

}  // namespace kelmar
