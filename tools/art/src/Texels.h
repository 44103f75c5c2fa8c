#pragma once

#include <algorithm>

#include "Grid.h"
#include "Noise.h"
#include "TerrainTextures.h"

namespace kelmar::art {

// Calls visit(x, y, u, v) for every texel of a cell; u and v are the
// texel's centre in tile units.
template <class Visit>
void forEachTexel(Visit visit)
{
    for (int y = 0; y < cellSize; ++y)
        for (int x = 0; x < cellSize; ++x)
            visit(x, y, tileUnit(x, cellSize), tileUnit(y, cellSize));
}

// A cell-sized field of height(u, v).
template <class Height>
Field sampleField(Height height)
{
    Field field(cellSize, cellSize);
    forEachTexel([&](int x, int y, float u, float v) { field.at(x, y) = height(u, v); });
    return field;
}

struct Span {
    float low;
    float high;
};

inline Span span(const Field& field)
{
    Span s{field.at(0, 0), field.at(0, 0)};
    forEachTexel([&](int x, int y, float, float) {
        s.low = std::min(s.low, field.at(x, y));
        s.high = std::max(s.high, field.at(x, y));
    });
    return s;
}

}  // namespace kelmar::art
