#pragma once

#include "Camera.h"
#include "Hex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace kelmar {

// Where one row of pixels leaves the hexagons it crosses. Row y has its pixel centres at screen
// height y + top + 0.5; the parts of the reckoning that depend on the row alone are worked out
// once.
class HexRowEnds {
public:
    HexRowEnds(const Camera& projection, int y, int top, int width)
        : projection_(projection),
          centreY_(y + top + 0.5),
          inverseHeight_(1.0 / (projection.scale * projection.verticalScale)),
          halfWidth_(projection.scale * (sqrt3 / 2) * projection.horizontalScale),
          width_(width)
    {
    }

    // The first column from x on whose pixel centre may lie outside the hexagon of hex, at least
    // x + 1 and at most the width. Pixels closer to the hexagon's side than rounding could blur
    // end the stretch, so that every pixel before the end is the hexagon's for worldToHex as well.
    int end(Hex hex, int x) const
    {
        constexpr double margin = 1e-4;
        const Point centre = projection_.toScreen(hexToWorld(hex));
        const double d = 1.0 - std::abs(centreY_ - centre.y) * inverseHeight_;
        const double half = std::clamp(2.0 * d, 0.0, 1.0);
        const double last = halfWidth_ * half + centre.x - 0.5 - margin;
        if (!(last < width_))
            return width_;
        // From x on, which is no column left of the first, the cut is the floor.
        if (last < x)
            return x + 1;
        return static_cast<int>(last) + 1;
    }

private:
    Camera projection_;
    double centreY_;
    double inverseHeight_;
    double halfWidth_;
    int width_;
};

// Which rows of pixels cross the hexagons of a projection alike. Inside the middle band of a hex
// row, where the hexagons' sides are upright, a pixel's hexagon depends on its column alone:
// unless a side passes closer to a pixel centre than rounding could blur, two rows there have
// every pixel in the same hexagon.
class HexRowBands {
public:
    HexRowBands(const Camera& projection, int top, int width)
        : projection_(projection),
          top_(top),
          width_(width),
          rowHeight_(projection.scale * projection.verticalScale),
          hexWidth_(sqrt3 * projection.scale * projection.horizontalScale)
    {
    }

    // Whether every pixel of row y lies in the hexagon of the pixel above it, and worldToHex
    // finds it there.
    bool repeats(int y)
    {
        const std::optional<std::int64_t> above = band(y - 1);
        return above && band(y) == above && sidesClear(*above);
    }

private:
    static constexpr double margin = 1e-4;

    // The hex row whose middle band holds the centres of row y with room to spare.
    std::optional<std::int64_t> band(int y) const
    {
        const double centre = y + top_ + 0.5 - projection_.y;
        const double row = std::round(centre / (1.5 * rowHeight_));
        if (!(std::abs(row) < 1e15))
            return std::nullopt;
        if (!(std::abs(centre - 1.5 * row * rowHeight_) < 0.5 * rowHeight_ - margin))
            return std::nullopt;
        return static_cast<std::int64_t>(row);
    }

    // Whether the upright sides of hex row r pass clear of every pixel centre in the width.
    bool sidesClear(std::int64_t r)
    {
        if (checkedRow_ == r)
            return checkedClear_;
        checkedRow_ = r;
        checkedClear_ = false;
        // The sides lie at hexWidth (k + (r + 1) / 2) from the projection's origin.
        const double phase = (r % 2 == 0 ? 0.5 : 0.0) * hexWidth_ + projection_.x;
        const double first = std::floor((-1.0 - phase) / hexWidth_);
        const double count = std::ceil((width_ + 1.0 - phase) / hexWidth_) - first;
        if (!(count < 1e6))
            return false;
        for (int k = 0; k <= static_cast<int>(count); ++k) {
            const double side = phase + (first + k) * hexWidth_ - 0.5;
            if (std::abs(side - std::round(side)) <= margin)
                return false;
        }
        checkedClear_ = true;
        return true;
    }

    Camera projection_;
    int top_;
    int width_;
    double rowHeight_;
    double hexWidth_;
    std::optional<std::int64_t> checkedRow_;
    bool checkedClear_ = false;
};

}  // namespace kelmar
