#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelmar {

// A half-open screen rectangle: it covers x <= px < x + w and y <= py < y + h.
struct LabelRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;

    bool contains(std::int32_t px, std::int32_t py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool overlaps(const LabelRect& b) const { return x < b.x + b.w && b.x < x + w && y < b.y + b.h && b.y < y + h; }
    friend bool operator==(const LabelRect&, const LabelRect&) = default;
};

// The first of eight positions around a marker at (x, y) where a w x h label stays inside the
// viewport and keeps 3 pixels away from every occupied rectangle; none when all are blocked.
std::optional<LabelRect> placeCityLabel(int x, int y, int w, int h, const SDL_Rect& viewport,
                                        const std::vector<LabelRect>& occupied, int markerRadius);

}  // namespace kelmar
