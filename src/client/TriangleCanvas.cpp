#include "TriangleCanvas.h"

#include "RowBands.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace kelmar {

namespace {

// Past this SDL's own arithmetic would overflow; such corners draw nothing sensible there either.
constexpr float reach = 1 << 27;
// Fewer triangles than this are filled faster than threads start.
constexpr std::size_t threadedTriangles = 4096;
// Triangles this many columns wide or less have their pixels tried one by one.
constexpr int narrow = 8;
// Marks a corner past the reach.
constexpr int farAway = std::numeric_limits<int>::min();

std::int64_t floorDiv(std::int64_t n, std::int64_t d)
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

std::int64_t cross(int ax, int ay, int bx, int by, int cx, int cy)
{
    return static_cast<std::int64_t>(bx - ax) * (cy - ay) - static_cast<std::int64_t>(by - ay) * (cx - ax);
}

std::uint32_t argb(SDL_Color c)
{
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// SDL's software renderer fills two triangles in a row that share two corners and make an
// upright rectangle as that rectangle (of one colour, as all triangles here are).
template <class Position>
std::optional<SDL_FRect> uprightRectangle(Position at, const std::array<int, 3>& before, const std::array<int, 3>& k)
{
    // Half of an upright rectangle has two corners on one column and two on one row: most
    // triangles, a river's or a border's, fail that at once.
    const SDL_FPoint q0 = at(k[0]);
    const SDL_FPoint q1 = at(k[1]);
    const SDL_FPoint q2 = at(k[2]);
    if (!(q0.x == q1.x || q0.x == q2.x || q1.x == q2.x) || !(q0.y == q1.y || q0.y == q2.y || q1.y == q2.y))
        return std::nullopt;
    const auto shared = std::count_if(before.begin(), before.end(),
                                      [&](int v) { return std::find(k.begin(), k.end(), v) != k.end(); });
    if (shared != 2)
        return std::nullopt;
    const SDL_FPoint p0 = at(k[0]);
    const SDL_FPoint p1 = at(k[1]);
    const SDL_FPoint p2 = at(k[2]);
    int a = k[2];
    if (p0.x <= p1.x && p0.y <= p1.y) {
        if (p0.x <= p2.x && p0.y <= p2.y)
            a = k[0];
    } else if (p1.x <= p2.x && p1.y <= p2.y) {
        a = k[1];
    }
    int b = k[2];
    if (p0.x >= p1.x && p0.y >= p1.y) {
        if (p0.x >= p2.x && p0.y >= p2.y)
            b = k[0];
    } else if (p1.x >= p2.x && p1.y >= p2.y) {
        b = k[1];
    }
    const auto other = [&](const std::array<int, 3>& t) {
        return *std::find_if(t.begin(), t.end() - 1, [&](int v) { return v != a && v != b; });
    };
    const SDL_FPoint pa = at(a);
    const SDL_FPoint pb = at(b);
    const auto rightAngled = [&](SDL_FPoint c) { return (pa.x == c.x && pb.y == c.y) || (pa.y == c.y && pb.x == c.x); };
    const int c = other(k);
    const int c2 = other(before);
    if (!rightAngled(at(c)) || !rightAngled(at(c2)))
        return std::nullopt;
    return SDL_FRect{pa.x, pa.y, pb.x - pa.x, pb.y - pa.y};
}

}  // namespace

void TriangleCanvas::begin(const SDL_Rect& area, SDL_Point gridCorner)
{
    // A picture left unfinished by an error leaves pixels behind.
    if (!clean_)
        std::fill(pixels_.begin(), pixels_.end(), 0u);
    clean_ = true;
    area_ = area;
    shiftX_ = ((area.x - gridCorner.x) % tile + tile) % tile;
    shiftY_ = ((area.y - gridCorner.y) % tile + tile) % tile;
    columns_ = (std::max(area.w, 0) + shiftX_ + tile - 1) / tile;
    tileRows_ = (std::max(area.h, 0) + shiftY_ + tile - 1) / tile;
    pixels_.resize(static_cast<std::size_t>(std::max(area.w, 0)) * std::max(area.h, 0));
    touched_.assign(static_cast<std::size_t>(columns_) * tileRows_, 0);
    triangles_.clear();
    rowStarts_.assign(static_cast<std::size_t>(tileRows_) + 1, 0);
}

template <class Position, class CornersOf, class ColourOf>
void TriangleCanvas::fillTriangles(std::size_t cornerCount, Position position, std::size_t count,
                                   CornersOf cornersOf, ColourOf colourOf)
{
    // Each corner is cut once, though most serve several triangles.
    corners_.resize(cornerCount);
    for (std::size_t v = 0; v < cornerCount; ++v) {
        const SDL_FPoint p = position(static_cast<int>(v));
        const bool near = std::abs(p.x) < reach && std::abs(p.y) < reach;
        corners_[v] = near ? Corner{2 * static_cast<int>(p.x), 2 * static_cast<int>(p.y)} : Corner{farAway, 0};
    }
    const auto triangle = [&](const std::array<int, 3>& k) {
        add(corners_[static_cast<std::size_t>(k[0])], corners_[static_cast<std::size_t>(k[1])],
            corners_[static_cast<std::size_t>(k[2])], colourOf(k[0]));
    };
    // As SDL does, a triangle waits for the next one, with which it may make an upright rectangle.
    std::optional<std::array<int, 3>> waiting;
    for (std::size_t i = 0; i < count; ++i) {
        const std::array<int, 3> k = cornersOf(i);
        if (!waiting) {
            waiting = k;
            continue;
        }
        if (const std::optional<SDL_FRect> r = uprightRectangle(position, *waiting, k)) {
            rectangle(*r, colourOf(k[0]));
            waiting.reset();
            continue;
        }
        triangle(*waiting);
        waiting = k;
    }
    if (waiting)
        triangle(*waiting);
}

void TriangleCanvas::fill(std::span<const SDL_Vertex> vertices, std::span<const int> indices)
{
    fillTriangles(
        vertices.size(), [&](int v) { return vertices[static_cast<std::size_t>(v)].position; }, indices.size() / 3,
        [&](std::size_t i) { return std::array<int, 3>{indices[3 * i], indices[3 * i + 1], indices[3 * i + 2]}; },
        [&](int v) { return argb(vertices[static_cast<std::size_t>(v)].color); });
}

void TriangleCanvas::fillStrip(std::span<const SDL_FPoint> corners, SDL_Color colour)
{
    const std::uint32_t c = argb(colour);
    const std::size_t quads = corners.size() / 2 > 0 ? corners.size() / 2 - 1 : 0;
    fillTriangles(
        corners.size(), [&](int v) { return corners[static_cast<std::size_t>(v)]; }, 2 * quads,
        [](std::size_t i) {
            const auto first = static_cast<int>(2 * (i / 2));
            const std::size_t half = 3 * (i % 2);
            return std::array<int, 3>{first + stripQuad[half], first + stripQuad[half + 1],
                                      first + stripQuad[half + 2]};
        },
        [c](int) { return c; });
}

void TriangleCanvas::rectangle(const SDL_FRect& r, std::uint32_t colour)
{
    // Cut like a rectangle SDL fills, at least a pixel each way; its corners then lie between
    // pixel centres, so two triangles fill exactly its pixels.
    if (r.w == 0.0f || r.h == 0.0f || !(std::abs(r.x) < reach && std::abs(r.y) < reach && r.w < reach && r.h < reach))
        return;
    const int x = 2 * static_cast<int>(r.x);
    const int y = 2 * static_cast<int>(r.y);
    const int right = x + 2 * std::max(static_cast<int>(r.w), 1);
    const int bottom = y + 2 * std::max(static_cast<int>(r.h), 1);
    add({x, y}, {right, y}, {right, bottom}, colour);
    add({x, y}, {right, bottom}, {x, bottom}, colour);
}

void TriangleCanvas::add(Corner a, Corner b, Corner c, std::uint32_t colour)
{
    if (a.x == farAway || b.x == farAway || c.x == farAway)
        return;
    const std::int64_t area = cross(a.x, a.y, b.x, b.y, c.x, c.y);
    if (area == 0)
        return;
    if (area < 0)
        std::swap(b, c);
    // Pixel centres lie between the rows and columns of the corners.
    const int left = 2 * area_.x;
    const int top = 2 * area_.y;
    const int right = 2 * (area_.x + area_.w);
    const int bottom = 2 * (area_.y + area_.h);
    const int lowest = std::min(a.y, std::min(b.y, c.y));
    const int highest = std::max(a.y, std::max(b.y, c.y));
    const int leftmost = std::min(a.x, std::min(b.x, c.x));
    const int rightmost = std::max(a.x, std::max(b.x, c.x));
    if (highest <= top || lowest >= bottom || rightmost <= left || leftmost >= right)
        return;
    const Triangle& t = triangles_.emplace_back(Triangle{{a.x, b.x, c.x},
                                                         {a.y, b.y, c.y},
                                                         colour,
                                                         (std::max(lowest, top) - top) / 2,
                                                         (std::min(highest, bottom) - top) / 2,
                                                         (std::max(leftmost, left) - left) / 2,
                                                         (std::min(rightmost, right) - left) / 2});
    // Counted here for the tile rows, which rasterise turns into where each row's triangles start.
    for (int r = (t.top + shiftY_) / tile; r <= (t.bottom - 1 + shiftY_) / tile; ++r)
        ++rowStarts_[static_cast<std::size_t>(r) + 1];
}

void TriangleCanvas::finish(SDL_Renderer* renderer, TileCover* cover)
{
    rasterise();
    upload(renderer, cover);
    clean_ = true;
}

void TriangleCanvas::rasterise()
{
    if (triangles_.empty())
        return;
    // The triangles of each tile row in order, so that rows can be filled side by side.
    for (std::size_t r = 1; r < rowStarts_.size(); ++r)
        rowStarts_[r] += rowStarts_[r - 1];
    rowTriangles_.resize(rowStarts_.back());
    next_.assign(rowStarts_.begin(), rowStarts_.end() - 1);
    for (std::size_t i = 0; i < triangles_.size(); ++i)
        for (int r = (triangles_[i].top + shiftY_) / tile; r <= (triangles_[i].bottom - 1 + shiftY_) / tile; ++r)
            rowTriangles_[next_[static_cast<std::size_t>(r)]++] = static_cast<std::uint32_t>(i);

    clean_ = false;
    const unsigned threads = triangles_.size() >= threadedTriangles ? usableProcessors() : 1;
    forRowBands(tileRows_, [&](int first, int end) { fillBand(first, end); }, threads);
    triangles_.clear();
    std::fill(rowStarts_.begin(), rowStarts_.end(), 0u);
}

void TriangleCanvas::fillBand(int firstTileRow, int endTileRow)
{
    for (int r = firstTileRow; r < endTileRow; ++r) {
        const int first = std::max(0, r * tile - shiftY_);
        const int end = std::min(area_.h, (r + 1) * tile - shiftY_);
        std::uint8_t* touched = &touched_[static_cast<std::size_t>(r) * columns_];
        for (std::uint32_t i = rowStarts_[static_cast<std::size_t>(r)]; i < rowStarts_[static_cast<std::size_t>(r) + 1];
             ++i) {
            const Triangle& t = triangles_[rowTriangles_[i]];
            fillRows(t, std::max(first, t.top), std::min(end, t.bottom), touched);
        }
    }
}

void TriangleCanvas::fillRows(const Triangle& t, int firstRow, int endRow, std::uint8_t* touched)
{
    // Per edge a -> b the pixel centre (px, py) is inside when
    //   (b.x - a.x) (2 py + 1 - a.y) - (b.y - a.y) (2 px + 1 - a.x) >= threshold,
    // the threshold 0 on a top or left edge and 1 on the others. Less the threshold, in area
    // coordinates at the triangle's first column and row, that is value + column step + row down,
    // and a centre is inside when none of the three edges gives a negative value.
    struct Edge {
        std::int64_t value;
        std::int64_t step;
        std::int64_t down;
    };
    const std::int64_t px = 2 * (static_cast<std::int64_t>(area_.x) + t.left) + 1;
    const std::int64_t py = 2 * (static_cast<std::int64_t>(area_.y) + firstRow) + 1;
    // Each edge in locals of its own: most triangles here fill a pixel or two, and their setup is
    // most of the work.
    const auto edge = [&](int ax, int ay, int bx, int by) {
        const bool topOrLeft = (ay == by && ax < bx) || by < ay;
        return Edge{static_cast<std::int64_t>(bx - ax) * (py - ay) - static_cast<std::int64_t>(by - ay) * (px - ax) -
                        (topOrLeft ? 0 : 1),
                    -2 * static_cast<std::int64_t>(by - ay), 2 * static_cast<std::int64_t>(bx - ax)};
    };
    Edge e0 = edge(t.x[0], t.y[0], t.x[1], t.y[1]);
    Edge e1 = edge(t.x[1], t.y[1], t.x[2], t.y[2]);
    Edge e2 = edge(t.x[2], t.y[2], t.x[0], t.y[0]);
    const int width = t.right - t.left;
    for (int row = firstRow; row < endRow;
         ++row, e0.value += e0.down, e1.value += e1.down, e2.value += e2.down) {
        int from = 0;
        int to = -1;
        if (width <= narrow) {
            // A few pixels are tried faster than their bounds are divided out, and without a branch each.
            unsigned inside = 0;
            std::int64_t v0 = e0.value;
            std::int64_t v1 = e1.value;
            std::int64_t v2 = e2.value;
            for (int x = 0; x < width; ++x, v0 += e0.step, v1 += e1.step, v2 += e2.step)
                inside |= static_cast<unsigned>((v0 | v1 | v2) >= 0) << x;
            if (inside == 0)
                continue;
            from = std::countr_zero(inside);
            to = std::bit_width(inside) - 1;
        } else {
            std::int64_t lo = 0;
            std::int64_t hi = width - 1;
            for (const Edge& e : {e0, e1, e2}) {
                if (e.step == 0) {
                    if (e.value < 0)
                        hi = -1;
                } else if (e.step > 0) {
                    lo = std::max(lo, -floorDiv(e.value, e.step));
                } else {
                    hi = std::min(hi, floorDiv(e.value, -e.step));
                }
            }
            from = static_cast<int>(lo);
            to = static_cast<int>(hi);
        }
        if (from > to)
            continue;
        std::uint32_t* line = &pixels_[static_cast<std::size_t>(row) * area_.w + t.left];
        std::fill(line + from, line + to + 1, t.colour);
        for (int c = (t.left + from + shiftX_) / tile; c <= (t.left + to + shiftX_) / tile; ++c)
            touched[c] = 1;
    }
}

void TriangleCanvas::upload(SDL_Renderer* renderer, TileCover* cover)
{
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (!target)
        throw std::runtime_error("Dreiecke koennen nur in ein Zielbild geschrieben werden");
    // What SDL still holds back for the target, the clear before all, lands below the pixels.
    if (SDL_RenderFlush(renderer) != 0)
        throw std::runtime_error(SDL_GetError());
    for (int r = 0; r < tileRows_; ++r) {
        std::uint8_t* touched = &touched_[static_cast<std::size_t>(r) * columns_];
        for (int c = 0; c < columns_;) {
            if (!touched[c]) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns_ && touched[c])
                touched[c++] = 0;
            const int x = std::max(0, first * tile - shiftX_);
            const int y = std::max(0, r * tile - shiftY_);
            const SDL_Rect rect{area_.x + x, area_.y + y, std::min(area_.w, c * tile - shiftX_) - x,
                                std::min(area_.h, (r + 1) * tile - shiftY_) - y};
            std::uint32_t* start = &pixels_[static_cast<std::size_t>(y) * area_.w + x];
            if (SDL_UpdateTexture(target, &rect, start, area_.w * 4) != 0)
                throw std::runtime_error(SDL_GetError());
            for (int row = 0; row < rect.h; ++row)
                std::fill(start + static_cast<std::ptrdiff_t>(row) * area_.w,
                          start + static_cast<std::ptrdiff_t>(row) * area_.w + rect.w, 0u);
            if (cover)
                cover->add(rect);
        }
    }
}

}  // namespace kelmar
