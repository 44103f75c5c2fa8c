#include "TriangleCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kelmar {

namespace {

// Corners in half pixels, the precision the renderer keeps; texel corners in whole texels.
struct Corner {
    long long x = 0;
    long long y = 0;
};

long long cross(Corner a, Corner b, long long x, long long y)
{
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Whether the edge from a to b is a top or a left edge, whose pixel centres belong to the
// triangle.
bool topLeft(Corner a, Corner b, bool clockwise)
{
    if (clockwise)
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

long long floorDiv(long long a, long long b)
{
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// What a quotient n / divisor gains per step: whole and remainder.
struct QuotientStep {
    long long whole;
    long long rest;

    QuotientStep(long long step, long long divisor) : whole(floorDiv(step, divisor)), rest(step - whole * divisor) {}
};

// The floor of numerator / divisor as the numerator changes by a fixed step, stepped without
// dividing.
class Interpolant {
public:
    Interpolant(long long numerator, QuotientStep step, long long divisor)
        : q_(floorDiv(numerator, divisor)), r_(numerator - q_ * divisor), step_(step), divisor_(divisor)
    {
    }
    // For 0 <= numerator < reciprocalRange, through the divisor's reciprocal, which takes a fraction
    // of the time of dividing: the product is off by less than a half, so that a half below it is
    // cut to the quotient or to one less, and the remainder tells which.
    Interpolant(long long numerator, double reciprocal, QuotientStep step, long long divisor)
        : q_(static_cast<long long>(static_cast<double>(numerator) * reciprocal - 0.5)),
          r_(numerator - q_ * divisor),
          step_(step),
          divisor_(divisor)
    {
        const auto r = static_cast<unsigned long long>(r_);
        const auto d = static_cast<unsigned long long>(divisor);
        q_ += r >= d ? 1 : 0;
        r_ = static_cast<long long>(std::min(r, r - d));
    }
    // Numerators below this are whole in a double, and their quotient through a reciprocal is off
    // by at most a quarter, with a half taken off by at most an eighth more.
    static constexpr long long reciprocalRange = 1LL << 50;

    long long value() const { return q_; }
    void next() { q_ += step_.whole + carry(); }
    // Steps the remainder alone and tells whether the quotient gains one more than its whole step.
    // Without a branch: whether the remainder carries is as good as random, and a mispredicted
    // branch costs more than the whole step.
    // The remainder stays in [0, divisor), so that with the rest added it is below twice the
    // divisor, and the smaller of it and it less the divisor, taken unsigned, is the new one.
    long long carry()
    {
        const auto r = static_cast<unsigned long long>(r_ + step_.rest);
        const auto d = static_cast<unsigned long long>(divisor_);
        r_ = static_cast<long long>(std::min(r, r - d));
        return r >= d ? 1 : 0;
    }

private:
    long long q_;
    long long r_;
    QuotientStep step_;
    long long divisor_;
};

// The columns of a row where one weight w(x) = at + x * step, with its bias, is not negative:
// from -floor((at + bias) / step) on for a rising weight, up to floor((at + bias) / -step) for a
// falling one, all or none for a level one, whose quotient by 1 is the weight itself. The
// quotient steps on from row to row.
class EdgeColumns {
public:
    EdgeColumns(long long at, long long step, long long down, long long bias)
        : step_(step), bound_(at + bias, QuotientStep(down, divisor(step)), divisor(step))
    {
    }
    void narrow(long long& first, long long& last) const
    {
        if (step_ > 0)
            first = std::max(first, -bound_.value());
        else if (step_ < 0)
            last = std::min(last, bound_.value());
        else if (bound_.value() < 0)
            last = first - 1;
    }
    void nextRow() { bound_.next(); }

private:
    static long long divisor(long long step) { return step == 0 ? 1 : std::abs(step); }

    long long step_;
    Interpolant bound_;
};

void copyTriangle(const SDL_Vertex* v[3], const TexelImage& texture, const SDL_Rect& area, int firstRow,
                  int endRow, std::vector<std::uint32_t>& pixels)
{
    Corner d[3];
    Corner s[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = {2 * (static_cast<long long>(static_cast<int>(v[i]->position.x)) - area.x),
                2 * (static_cast<long long>(static_cast<int>(v[i]->position.y)) - area.y)};
        s[i] = {static_cast<long long>(v[i]->tex_coord.x * static_cast<float>(texture.width)),
                static_cast<long long>(v[i]->tex_coord.y * static_cast<float>(texture.height))};
    }
    long long twiceArea = cross(d[0], d[1], d[2].x, d[2].y);
    if (twiceArea == 0)
        return;
    // The largest texel coordinates are taken one less, so that they stay inside the texture.
    const auto [sMinX, sMaxX] = std::minmax({s[0].x, s[1].x, s[2].x});
    const auto [sMinY, sMaxY] = std::minmax({s[0].y, s[1].y, s[2].y});
    for (Corner& c : s) {
        if (sMaxX > sMinX && c.x == sMaxX)
            --c.x;
        if (sMaxY > sMinY && c.y == sMaxY)
            --c.y;
    }
    const long long minX = std::min({d[0].x, d[1].x, d[2].x});
    const long long maxX = std::max({d[0].x, d[1].x, d[2].x});
    const long long minY = std::min({d[0].y, d[1].y, d[2].y});
    const long long maxY = std::max({d[0].y, d[1].y, d[2].y});
    const long long left = std::max(minX / 2, 0LL);
    const long long right = std::min(minX / 2 + (maxX - minX) / 2, static_cast<long long>(area.w));
    const long long top = std::max(minY / 2, static_cast<long long>(firstRow));
    const long long bottom = std::min(minY / 2 + (maxY - minY) / 2, static_cast<long long>(endRow));
    if (left >= right || top >= bottom)
        return;

    const bool clockwise = twiceArea > 0;
    const long long sign = clockwise ? 1 : -1;
    twiceArea = std::abs(twiceArea);
    const long long step[3] = {sign * 2 * (d[1].y - d[2].y), sign * 2 * (d[2].y - d[0].y), sign * 2 * (d[0].y - d[1].y)};
    const long long down[3] = {sign * 2 * (d[2].x - d[1].x), sign * 2 * (d[0].x - d[2].x), sign * 2 * (d[1].x - d[0].x)};
    const long long px = 2 * left + 1;
    const long long py = 2 * top + 1;
    const long long weights[3] = {sign * cross(d[1], d[2], px, py), sign * cross(d[2], d[0], px, py),
                                  sign * cross(d[0], d[1], px, py)};
    const long long bias[3] = {topLeft(d[1], d[2], clockwise) ? 0 : -1, topLeft(d[2], d[0], clockwise) ? 0 : -1,
                               topLeft(d[0], d[1], clockwise) ? 0 : -1};
    // Three edges by name rather than in an array, so that they stay in registers from row to row.
    EdgeColumns edge0(weights[0], step[0], down[0], bias[0]);
    EdgeColumns edge1(weights[1], step[1], down[1], bias[1]);
    EdgeColumns edge2(weights[2], step[2], down[2], bias[2]);
    const long long ux0 = s[0].x - s[2].x;
    const long long ux1 = s[1].x - s[2].x;
    const long long uy0 = s[0].y - s[2].y;
    const long long uy1 = s[1].y - s[2].y;
    const long long stepU = step[0] * ux0 + step[1] * ux1;
    const long long stepV = step[0] * uy0 + step[1] * uy1;
    const long long downU = down[0] * ux0 + down[1] * ux1;
    const long long downV = down[0] * uy0 + down[1] * uy1;
    const QuotientStep quotientU(stepU, twiceArea);
    const QuotientStep quotientV(stepV, twiceArea);
    // The numerators of the texel coordinates at the row's column 0.
    long long rowU = weights[0] * ux0 + weights[1] * ux1 + s[2].x * twiceArea;
    long long rowV = weights[0] * uy0 + weights[1] * uy1 + s[2].y * twiceArea;
    // Kept apart from the texture, which the pixels written could otherwise alias.
    const std::uint32_t* const texels = texture.texels;
    const long long width = texture.width;
    const long long height = texture.height;
    const long long uLimit = width * twiceArea;
    const long long vLimit = height * twiceArea;
    const bool reciprocal =
        uLimit <= Interpolant::reciprocalRange && vLimit <= Interpolant::reciprocalRange;
    const double inverse = 1.0 / static_cast<double>(twiceArea);
    // A pixel's numerators weigh the corners' texels by weights that are not negative and add up to
    // the area, so with every corner's texel inside the texture every pixel's is.
    const bool within = reciprocal && std::all_of(s, s + 3, [&](Corner c) {
        return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height;
    });
    // The texel's index steps on by the quotients' whole steps and carries, without a product per
    // pixel.
    const long long wholeStep = quotientV.whole * width + quotientU.whole;
    // The numerators change linearly along a row; where both ends fall inside the texture, every
    // texel between does.
    const auto inside = [&](long long u, long long v, long long count) {
        const long long uEnd = u + count * stepU;
        const long long vEnd = v + count * stepV;
        return u >= 0 && v >= 0 && uEnd >= 0 && vEnd >= 0 && u < uLimit && uEnd < uLimit && v < vLimit &&
               vEnd < vLimit;
    };

    for (long long y = top; y < bottom; ++y, rowU += downU, rowV += downV, edge0.nextRow(), edge1.nextRow(),
                   edge2.nextRow()) {
        long long first = 0;
        long long last = right - left - 1;
        edge0.narrow(first, last);
        edge1.narrow(first, last);
        edge2.narrow(first, last);
        if (first > last)
            continue;
        const long long u = rowU + first * stepU;
        const long long v = rowV + first * stepV;
        const long long count = last - first;
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * area.w + (left + first);
        if (within || (reciprocal && inside(u, v, count))) {
            Interpolant tu(u, inverse, quotientU, twiceArea);
            Interpolant tv(v, inverse, quotientV, twiceArea);
            long long texel = tv.value() * width + tu.value();
            for (long long x = 0; x <= count; ++x) {
                out[x] = texels[texel];
                texel += wholeStep + tu.carry() + (tv.carry() != 0 ? width : 0);
            }
            continue;
        }
        const auto put = [=](long long x, long long tx, long long ty) {
            if (tx >= 0 && ty >= 0 && tx < width && ty < height)
                out[x - first] = texels[static_cast<std::size_t>(ty * width + tx)];
        };
        // Where neither end of the row is negative, no pixel between is, and the quotients step on
        // without dividing.
        if (u >= 0 && v >= 0 && u + count * stepU >= 0 && v + count * stepV >= 0) {
            Interpolant tu(u, quotientU, twiceArea);
            Interpolant tv(v, quotientV, twiceArea);
            for (long long x = first; x <= last; ++x, tu.next(), tv.next())
                put(x, tu.value(), tv.value());
            continue;
        }
        for (long long x = first; x <= last; ++x)
            put(x, (u + (x - first) * stepU) / twiceArea, (v + (x - first) * stepV) / twiceArea);
    }
}

}  // namespace

std::optional<std::vector<std::size_t>> rendererTriangles(const std::vector<SDL_Vertex>& vertices,
                                                          const std::vector<int>& indices, const TexelImage& texture)
{
    const auto at = [&](int k) { return vertices[static_cast<std::size_t>(k)]; };
    const auto sameColour = [](SDL_Color a, SDL_Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    std::vector<std::size_t> triangles;
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (!previous) {
            previous = i;
            continue;
        }
        const int k[3] = {indices[i], indices[i + 1], indices[i + 2]};
        const int* p = &indices[*previous];
        const int shared = static_cast<int>(std::count_if(p, p + 3, [&](int q) { return q == k[0] || q == k[1] || q == k[2]; }));
        bool quad = shared == 2;
        int a = -1;
        int b = -1;
        if (quad) {
            const SDL_FPoint v0 = at(k[0]).position;
            const SDL_FPoint v1 = at(k[1]).position;
            const SDL_FPoint v2 = at(k[2]).position;
            if (v0.x <= v1.x && v0.y <= v1.y)
                a = v0.x <= v2.x && v0.y <= v2.y ? k[0] : k[2];
            else
                a = v1.x <= v2.x && v1.y <= v2.y ? k[1] : k[2];
            if (v0.x >= v1.x && v0.y >= v1.y)
                b = v0.x >= v2.x && v0.y >= v2.y ? k[0] : k[2];
            else
                b = v1.x >= v2.x && v1.y >= v2.y ? k[1] : k[2];
            const int c = k[0] != a && k[0] != b ? k[0] : k[1] != a && k[1] != b ? k[1] : k[2];
            const int c2 = p[0] != a && p[0] != b ? p[0] : p[1] != a && p[1] != b ? p[1] : p[2];
            const SDL_FPoint pa = at(a).position;
            const SDL_FPoint pb = at(b).position;
            const auto upright = [&](SDL_FPoint pc) {
                return (pa.x == pc.x && pb.y == pc.y) || (pa.y == pc.y && pb.x == pc.x);
            };
            quad = upright(at(c).position) && upright(at(c2).position) && sameColour(at(a).color, at(b).color) &&
                   sameColour(at(a).color, at(c).color) && sameColour(at(a).color, at(c2).color);
        }
        if (!quad) {
            triangles.push_back(*previous);
            previous = i;
            continue;
        }
        const SDL_Vertex& va = at(a);
        const SDL_Vertex& vb = at(b);
        const int sx = static_cast<int>(va.tex_coord.x * static_cast<float>(texture.width));
        const int sy = static_cast<int>(va.tex_coord.y * static_cast<float>(texture.height));
        const int sw = static_cast<int>(vb.tex_coord.x * static_cast<float>(texture.width) - static_cast<float>(sx));
        const int sh = static_cast<int>(vb.tex_coord.y * static_cast<float>(texture.height) - static_cast<float>(sy));
        const float dw = vb.position.x - va.position.x;
        const float dh = vb.position.y - va.position.y;
        // A copy of the rectangle, or a fill where its texels have no width; either draws pixels
        // only where it has a size.
        if (sw != 0 && sh != 0 ? dw > 0.0f && dh > 0.0f : dw != 0.0f && dh != 0.0f)
            return std::nullopt;
        previous.reset();
    }
    if (previous)
        triangles.push_back(*previous);
    return triangles;
}

TriangleRows::TriangleRows(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                           const std::vector<std::size_t>& triangles, const SDL_Rect& area)
{
    // Cutting to whole pixels keeps the order of the corners, so the highest and the lowest are cut alone.
    const auto row = [&](float y) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(static_cast<int>(y)) - area.y,
                                                      std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    };
    triangles_.resize(triangles.size());
    for (std::size_t k = 0; k < triangles.size(); ++k) {
        const std::size_t i = triangles[k];
        const float a = vertices[static_cast<std::size_t>(indices[i])].position.y;
        const float b = vertices[static_cast<std::size_t>(indices[i + 1])].position.y;
        const float c = vertices[static_cast<std::size_t>(indices[i + 2])].position.y;
        triangles_[k] = {i, row(std::min(a, std::min(b, c))), row(std::max(a, std::max(b, c)))};
    }
    lowestBefore_.resize(triangles_.size());
    highestAfter_.resize(triangles_.size());
    int lowest = std::numeric_limits<int>::min();
    for (std::size_t k = 0; k < triangles_.size(); ++k)
        lowestBefore_[k] = lowest = std::max(lowest, triangles_[k].bottom);
    int highest = std::numeric_limits<int>::max();
    for (std::size_t k = triangles_.size(); k-- > 0;)
        highestAfter_[k] = highest = std::min(highest, triangles_[k].top);
}

std::pair<const TriangleRows::Triangle*, const TriangleRows::Triangle*> TriangleRows::band(int firstRow,
                                                                                           int endRow) const
{
    // A triangle reaches no row of the band when its bottom is at most the band's first row or
    // its top at least the band's end.
    const auto begin = std::partition_point(lowestBefore_.begin(), lowestBefore_.end(),
                                            [&](int bottom) { return bottom <= firstRow; });
    const auto end = std::partition_point(highestAfter_.begin(), highestAfter_.end(),
                                          [&](int top) { return top < endRow; });
    const Triangle* all = triangles_.data();
    const std::ptrdiff_t from = begin - lowestBefore_.begin();
    return {all + from, all + std::max(from, end - highestAfter_.begin())};
}

void copyTriangles(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                   const TriangleRows& triangles, const TexelImage& texture, const SDL_Rect& area, int firstRow,
                   int endRow, std::vector<std::uint32_t>& pixels)
{
    const auto [begin, end] = triangles.band(firstRow, endRow);
    for (const TriangleRows::Triangle* t = begin; t != end; ++t) {
        if (t->bottom <= firstRow || t->top >= endRow)
            continue;
        const std::size_t i = t->first;
        const SDL_Vertex* corners[3] = {&vertices[static_cast<std::size_t>(indices[i])],
                                        &vertices[static_cast<std::size_t>(indices[i + 1])],
                                        &vertices[static_cast<std::size_t>(indices[i + 2])]};
        copyTriangle(corners, texture, area, firstRow, endRow, pixels);
    }
}

}  // namespace kelmar
