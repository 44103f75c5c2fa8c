/*
 * Collects river shapes as indexed triangles and draws them through SDL. Paths become strips in
 * three steps: a direction across at each point, two corners per point, then indices between
 * neighbouring pairs; the first two steps stand outside the mesh so that a caller can do without
 * one. Points go through the mesh's origin as they are added, so it must be set before the first
 * shape.
 */
#include "RiverGraphics.h"

#include "VectorClones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace kelmar {

namespace {

SDL_Vertex vertex(const PixelOrigin& origin, Point p, SDL_Color c)
{
    return {origin.place(p), c, {0.0f, 0.0f}};
}

// The triangles of a mesh that may touch the renderer's clip, two pixels to spare; SDL sets up
// every triangle it is given, also those that draw nothing.
std::vector<int> trianglesInClip(SDL_Renderer* renderer, const std::vector<SDL_Vertex>& vertices,
                                 const std::vector<int>& indices)
{
    if (!SDL_RenderIsClipEnabled(renderer))
        return indices;
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    const float left = static_cast<float>(clip.x) - 2.0f;
    const float top = static_cast<float>(clip.y) - 2.0f;
    const float right = static_cast<float>(clip.x + clip.w) + 2.0f;
    const float bottom = static_cast<float>(clip.y + clip.h) + 2.0f;
    std::vector<int> kept;
    // Kept triangles stay in order, so overlaps paint the same, and their indices still refer to
    // the full vertex list.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const SDL_FPoint& a = vertices[static_cast<std::size_t>(indices[i])].position;
        const SDL_FPoint& b = vertices[static_cast<std::size_t>(indices[i + 1])].position;
        const SDL_FPoint& c = vertices[static_cast<std::size_t>(indices[i + 2])].position;
        if (std::max({a.x, b.x, c.x}) < left || std::min({a.x, b.x, c.x}) > right ||
            std::max({a.y, b.y, c.y}) < top || std::min({a.y, b.y, c.y}) > bottom)
            continue;
        for (const int index : {indices[i], indices[i + 1], indices[i + 2]})
            kept.push_back(index);
    }
    return kept;
}

}  // namespace

// A fan from the first point, so the points must form a convex outline in order: five give
// (0,1,2), (0,2,3), (0,3,4), counted from base. Fewer than three add no triangle.
void RiverGraphics::Mesh::polygon(std::span<const Point> points, SDL_Color c)
{
    const auto base = static_cast<int>(vertices.size());
    for (const Point& p : points)
        vertices.push_back(vertex(origin, p, c));
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        for (const int index : {base, base + i, base + i + 1})
            indices.push_back(index);
}

// Twelve corners, 30 degrees apart, lie on the circle, so the sides cut slightly inside it: at
// radius 10 their middles are about 9.66 from the centre.
void RiverGraphics::Mesh::disc(Point p, double radius, SDL_Color c)
{
    std::array<Point, 12> points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double angle = static_cast<double>(i) * pi / 6.0;
        points[i] = {p.x + radius * std::cos(angle), p.y + radius * std::sin(angle)};
    }
    polygon(points, c);
}

// Each direction is the line between both neighbours, turned a quarter and brought to length 1; an
// open end stands in for its missing neighbour. Points (0,0), (1,0), (2,0) each give (0,1).
void stripAcross(std::span<const Point> points, std::vector<Point>& across)
{
    const std::size_t n = points.size();
    across.resize(n);
    // A closed path repeats its first point at the end; both ends then share one direction.
    const bool seam = n > 3 && std::hypot(points.front().x - points.back().x, points.front().y - points.back().y) < 1e-6;
    for (std::size_t i = 0; i < n; ++i) {
        const bool atSeam = seam && (i == 0 || i == n - 1);
        const Point prev = atSeam ? points[n - 2] : points[i == 0 ? 0 : i - 1];
        const Point next = atSeam ? points[1] : points[std::min(i + 1, n - 1)];
        const Point d{next.x - prev.x, next.y - prev.y};
        const double length = std::sqrt(d.x * d.x + d.y * d.y);
        // Neighbours that coincide give no direction. The result then stops short of this point,
        // and stripCorners, which counts by across, ends the strip there.
        if (length < 1e-8) {
            across.resize(i);
            return;
        }
        across[i] = {-d.y / length, d.x / length};
    }
}

// points and widths must reach at least as far as across. Even corners lie on the plus side, odd
// ones opposite: point (10,10), across (0,1), width 4 and offset 0 give (10,12) and (10,8) before
// the origin places them.
KELMAR_VECTOR_CLONES
void stripCorners(const PixelOrigin& origin, std::span<const Point> points, std::span<const Point> across,
                  std::span<const double> widths, double offset, std::vector<SDL_FPoint>& corners)
{
    corners.resize(2 * across.size());
    SDL_FPoint* corner = corners.data();
    for (std::size_t i = 0; i < across.size(); ++i) {
        const double half = widths[i] / 2.0;
        const Point h{across[i].x * half, across[i].y * half};
        const Point centre{points[i].x - widths[i] * offset, points[i].y - widths[i] * offset};
        *corner++ = origin.place({centre.x + h.x, centre.y + h.y});
        *corner++ = origin.place({centre.x - h.x, centre.y - h.y});
    }
}

void RiverGraphics::Mesh::strip(std::span<const Point> points, std::span<const double> widths, SDL_Color c,
                                double offset)
{
    std::vector<Point> across;
    stripAcross(points, across);
    strip(points, across, widths, c, offset);
}

void RiverGraphics::Mesh::strip(std::span<const Point> points, std::span<const Point> across,
                                std::span<const double> widths, SDL_Color c, double offset)
{
    std::vector<SDL_FPoint> corners;
    stripCorners(origin, points, across, widths, offset, corners);
    const auto base = static_cast<int>(vertices.size());
    for (const SDL_FPoint& p : corners)
        vertices.push_back({p, c, {0.0f, 0.0f}});
    // Moving on by two corners lets neighbouring quads share an edge: three points give six
    // corners and two quads, a single point none.
    for (int first = base; first + 3 < base + static_cast<int>(corners.size()); first += 2)
        for (const int v : stripQuad)
            indices.push_back(first + v);
}

void RiverGraphics::Mesh::draw(SDL_Renderer* renderer) const
{
    const std::vector<int> drawn = trianglesInClip(renderer, vertices, indices);
    // Without indices SDL would read the vertices as a triangle list of their own.
    if (drawn.empty())
        return;
    if (SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), drawn.data(),
                           static_cast<int>(drawn.size())) != 0)
        throw std::runtime_error(SDL_GetError());
}

}  // namespace kelmar
