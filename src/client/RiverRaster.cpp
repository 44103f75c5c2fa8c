#include "RiverRaster.h"

#include "Primitives.h"
#include "VectorClones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace kelmar {

namespace {

constexpr std::uint32_t riverWide = 0xFF68B4D5u;
constexpr std::uint32_t riverMedium = 0xFF5DA5C6u;
constexpr std::uint32_t riverNarrow = 0xFF4E91B5u;
constexpr std::uint32_t bridgeColour = 0xFFD4C69Eu;

template <typename Put>
void bresenham(int x0, int y0, int x1, int y1, Put&& put)
{
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    for (int error = dx - dy;;) {
        put(x0, y0);
        if (x0 == x1 && y0 == y1)
            break;
        const int twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            x0 += sx;
        }
        if (twice < dx) {
            error += dx;
            y0 += sy;
        }
    }
}

// Up to a block of sides, the stored ones of a run of edges or those of listed edges gathered,
// and the pixels of their ends in every copy of a walk.
struct SideBlock {
    static constexpr int size = 256;
    // How a copy of a side is drawn.
    enum Fate : int { away, drawn, checked };

    int count = 0;
    // The edge of side j: first + j, or listed[j].
    std::uint32_t first = 0;
    const std::uint32_t* listed = nullptr;
    const double* ax = nullptr;
    const double* ay = nullptr;
    const double* bx = nullptr;
    const double* by = nullptr;
    const int* lowRow = nullptr;
    const int* highRow = nullptr;
    std::array<int, size> y0;
    std::array<int, size> y1;
    std::array<int, size> rowsNear;
    // By copy, then by side.
    std::array<int, SideCopies::most * size> x0;
    std::array<int, SideCopies::most * size> x1;
    std::array<int, SideCopies::most * size> fates;

    std::uint32_t edge(int j) const { return listed ? listed[j] : first + static_cast<std::uint32_t>(j); }
};

// The sides of listed edges, gathered for a block.
struct GatheredSides {
    std::array<double, SideBlock::size> ax;
    std::array<double, SideBlock::size> ay;
    std::array<double, SideBlock::size> bx;
    std::array<double, SideBlock::size> by;
    std::array<int, SideBlock::size> lowRow;
    std::array<int, SideBlock::size> highRow;
};

// Whether every end a walk with these copies places lies well within int, so that the lanes may
// round it without nearest's guard.
bool placedWithinInt(const Map& source, const RiverRows& rows, const SideCopies& copies, const Camera& camera,
                     const SDL_Rect& area)
{
    constexpr double bound = 1 << 30;
    double widest = 0.0;
    for (int c = 0; c < copies.count; ++c)
        widest = std::max(widest, std::abs(copies.offsets[static_cast<std::size_t>(c)]));
    const double x = std::max(std::abs(rows.middleLow()), std::abs(rows.middleHigh())) + 1.0 + widest;
    const double y = source.height() * 1.5 + 2.0;
    return std::abs(camera.x) + x * camera.scale * camera.horizontalScale + std::abs(area.x) < bound &&
           std::abs(camera.y) + y * camera.scale * camera.verticalScale + std::abs(area.y) < bound;
}

// Where the copies of the block's sides land, as emitSideCopies and the camera place them:
// the same operations in the same order, lane by lane, each result in a loop of its own so that
// the vector units take them.
KELMAR_VECTOR_CLONES
void placeSides(SideBlock& block, const SideCopies& copies, Point lo, Point hi, const Camera& camera, double areaX,
                double areaY)
{
    const int n = block.count;
    const double* ax = block.ax;
    const double* ay = block.ay;
    const double* bx = block.bx;
    const double* by = block.by;
    int* y0 = block.y0.data();
    int* y1 = block.y1.data();
    for (int j = 0; j < n; ++j)
        y0[j] = roundToInt(camera.y + ay[j] * camera.scale * camera.verticalScale - areaY);
    for (int j = 0; j < n; ++j)
        y1[j] = roundToInt(camera.y + by[j] * camera.scale * camera.verticalScale - areaY);
    // riverRowsNear, bitwise, so that no lane branches.
    for (int j = 0; j < n; ++j)
        block.rowsNear[static_cast<std::size_t>(j)] =
            (lo.y <= block.highRow[j] * 1.5 + 1.0) & (block.lowRow[j] * 1.5 - 1.0 <= hi.y);
    for (int c = 0; c < copies.count; ++c) {
        const double offset = copies.offsets[static_cast<std::size_t>(c)];
        const std::size_t base = static_cast<std::size_t>(c) * SideBlock::size;
        int* fates = block.fates.data() + base;
        int* x0 = block.x0.data() + base;
        int* x1 = block.x1.data() + base;
        for (int j = 0; j < n; ++j) {
            const double middle = (ax[j] + bx[j]) * 0.5;
            const double left = middle + offset + 1.0;
            const double right = middle + offset - 1.0;
            const int near = !((lo.x > left) | (right > hi.x));
            const int close = (left - lo.x < copies.margin) | (hi.x - right < copies.margin);
            fates[j] = block.rowsNear[static_cast<std::size_t>(j)] * near * (SideBlock::drawn + close);
        }
        for (int j = 0; j < n; ++j)
            x0[j] = roundToInt(camera.x + (ax[j] + offset) * camera.scale * camera.horizontalScale - areaX);
        for (int j = 0; j < n; ++j)
            x1[j] = roundToInt(camera.x + (bx[j] + offset) * camera.scale * camera.horizontalScale - areaX);
    }
}

void drawBlock(const Map& source, SideBlock& block, const SideCopies& copies, Point lo, Point hi,
               const Camera& camera, const RiverRaster& raster)
{
    placeSides(block, copies, lo, hi, camera, raster.area.x, raster.area.y);
    const std::vector<RiverEdge>& edges = source.rivers();
    const double period = source.period();
    for (int j = 0; j < block.count; ++j) {
        const auto s = static_cast<std::size_t>(j);
        const RiverEdge& edge = edges[block.edge(j)];
        const std::uint32_t colour = riverPixel(edge);
        for (int c = 0; c < copies.count; ++c) {
            const std::size_t at = static_cast<std::size_t>(c) * SideBlock::size + s;
            if (block.fates[at] == SideBlock::away)
                continue;
            if (block.fates[at] == SideBlock::checked) {
                const double middle = (block.ax[s] + block.bx[s]) * 0.5;
                const int k = copies.ks[static_cast<std::size_t>(c)];
                if (k < ceilOfQuotient(lo.x - middle - 1.0, period, copies.inverse) ||
                    k > floorOfQuotient(hi.x - middle + 1.0, period, copies.inverse))
                    continue;
            }
            raster.line(block.x0[at], block.y0[s], block.x1[at], block.y1[s], colour);
            if (edge.bridge) {
                const double offset = copies.offsets[static_cast<std::size_t>(c)];
                raster.bridge(camera.toScreen({block.ax[s] + offset, block.ay[s]}),
                              camera.toScreen({block.bx[s] + offset, block.by[s]}));
            }
        }
    }
}

}  // namespace

std::uint32_t riverPixel(const RiverEdge& edge)
{
    return edge.widthClass >= 3 ? riverWide : edge.widthClass == 2 ? riverMedium : riverNarrow;
}

bool RiverRaster::inside(int x, int y) const
{
    return x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
}

void RiverRaster::line(int x0, int y0, int x1, int y1, std::uint32_t colour) const
{
    const auto put = [&](int x, int y) { pixels[static_cast<std::size_t>(y) * area.w + x] = colour; };
    // Zoomed out, most sides lie within one pixel.
    if (x0 == x1 && y0 == y1) {
        if (inside(x0, y0))
            put(x0, y0);
        return;
    }
    // A line keeps to the box of its ends: with both in the clip, no pixel of it needs the test.
    if (inside(x0, y0) && inside(x1, y1))
        bresenham(x0, y0, x1, y1, put);
    else
        bresenham(x0, y0, x1, y1, [&](int x, int y) {
            if (inside(x, y))
                put(x, y);
        });
}

void RiverRaster::bridge(Point a, Point b) const
{
    const int x = nearest((a.x + b.x) / 2 - area.x);
    const int y = nearest((a.y + b.y) / 2 - area.y);
    if (inside(x, y))
        pixels[static_cast<std::size_t>(y) * area.w + x] = bridgeColour;
}

void RiverRaster::side(Point a, Point b, const RiverEdge& edge) const
{
    line(nearest(a.x - area.x), nearest(a.y - area.y), nearest(b.x - area.x), nearest(b.y - area.y),
         riverPixel(edge));
    // The edge is the source's own, whose key finds it there: its flag is bridgeBetween's.
    if (edge.bridge)
        bridge(a, b);
}

void rasterRivers(const Map& source, const WorldRivers& rivers, Point lo, Point hi, const Camera& camera,
                  const RiverRaster& raster)
{
    const SideCopies copies(source, rivers.rows, lo, hi);
    // More copies than a block holds: each side works its own out.
    if (copies.count == 0 || !placedWithinInt(source, rivers.rows, copies, camera, raster.area)) {
        rasterProjectedRivers(source, rivers, lo, hi, [&](Point p) { return camera.toScreen(p); }, raster);
        return;
    }
    const RiverEdgesNear candidates(source, rivers.rows, lo, hi);
    const RiverSides& sides = rivers.sides;
    SideBlock block;
    if (!candidates.listed) {
        for (std::uint32_t start = candidates.first; start < candidates.end; start += SideBlock::size) {
            block.count = static_cast<int>(std::min<std::uint32_t>(SideBlock::size, candidates.end - start));
            block.first = start;
            block.ax = sides.ax.data() + start;
            block.ay = sides.ay.data() + start;
            block.bx = sides.bx.data() + start;
            block.by = sides.by.data() + start;
            block.lowRow = sides.lowRow.data() + start;
            block.highRow = sides.highRow.data() + start;
            drawBlock(source, block, copies, lo, hi, camera, raster);
        }
        return;
    }
    GatheredSides gathered;
    block.ax = gathered.ax.data();
    block.ay = gathered.ay.data();
    block.bx = gathered.bx.data();
    block.by = gathered.by.data();
    block.lowRow = gathered.lowRow.data();
    block.highRow = gathered.highRow.data();
    const std::vector<std::uint32_t>& near = candidates.near;
    for (std::size_t start = 0; start < near.size(); start += SideBlock::size) {
        block.count = static_cast<int>(std::min<std::size_t>(SideBlock::size, near.size() - start));
        block.listed = near.data() + start;
        for (int j = 0; j < block.count; ++j) {
            const auto s = static_cast<std::size_t>(j);
            const std::uint32_t index = block.listed[j];
            gathered.ax[s] = sides.ax[index];
            gathered.ay[s] = sides.ay[index];
            gathered.bx[s] = sides.bx[index];
            gathered.by[s] = sides.by[index];
            gathered.lowRow[s] = sides.lowRow[index];
            gathered.highRow[s] = sides.highRow[index];
        }
        drawBlock(source, block, copies, lo, hi, camera, raster);
    }
}

}  // namespace kelmar
