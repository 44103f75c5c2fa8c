#include "CityLabels.h"

#include <algorithm>
#include <array>

namespace kelmar {

std::optional<LabelRect> placeCityLabel(int x, int y, int w, int h, const SDL_Rect& viewport,
                                        const std::vector<LabelRect>& occupied, int markerRadius)
{
    const int gap = markerRadius + 4;
    // Right, left, above, below, then the four diagonals.
    const std::array<SDL_Point, 8> corners{{{x + gap, y - h / 2},
                                            {x - gap - w, y - h / 2},
                                            {x - w / 2, y - gap - h},
                                            {x - w / 2, y + gap},
                                            {x + gap, y - gap - h},
                                            {x - gap - w, y - gap - h},
                                            {x + gap, y + gap},
                                            {x - gap - w, y + gap}}};
    for (const SDL_Point& c : corners) {
        if (c.x <= viewport.x + 1 || c.y <= viewport.y + 1 || c.x + w >= viewport.x + viewport.w - 1 ||
            c.y + h >= viewport.y + viewport.h - 1)
            continue;
        const LabelRect widened{c.x - 3, c.y - 3, w + 6, h + 6};
        if (std::none_of(occupied.begin(), occupied.end(),
                         [&](const LabelRect& r) { return widened.overlaps(r); }))
            return LabelRect{c.x, c.y, w, h};
    }
    return std::nullopt;
}

}  // namespace kelmar
