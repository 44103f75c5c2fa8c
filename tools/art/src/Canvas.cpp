/*
 * Turns polygons, discs and thick lines into antialiased texels: each function walks the shape's
 * bounding box, works out how much of each texel is covered and hands that share to blendPixel.
 * Polygons are sampled on a fine subgrid, while discs and lines derive coverage from the distance
 * between texel centre and edge. The loops may run past the image, because its indices wrap.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace kelmar::art {

namespace {

// Subsamples per texel along each axis for polygon coverage.
constexpr int subsamples = 4;

// Even-odd rule: a ray from (x, y) towards larger x flips the result at each edge it crosses, so
// doubly covered parts of a self-crossing outline become holes.
bool inside(const std::vector<Vec>& points, float x, float y)
{
    bool in = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec& a = points[i];
        const Vec& b = points[j];
        // The first test skips horizontal edges, so the division never sees b.y equal to a.y, and
        // its one-sided comparison keeps a shared vertex from counting twice.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

}  // namespace

void fillPolygon(Image& image, const std::vector<Vec>& points, Color c)
{
    if (points.size() < 3) return;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vec& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        for (int x = static_cast<int>(std::floor(minX)); x <= static_cast<int>(std::ceil(maxX));
             ++x) {
            int hits = 0;
            // 16 samples per texel: 8 hits give a coverage of 0.5.
            for (int sy = 0; sy < subsamples; ++sy)
                for (int sx = 0; sx < subsamples; ++sx)
                    hits += inside(points, x + (sx + 0.5f) / subsamples,
                                   y + (sy + 0.5f) / subsamples);
            if (hits > 0)
                blendPixel(image, x, y, c, hits / float(subsamples * subsamples));
        }
    }
}

void fillDisc(Image& image, Vec center, float radius, Color c)
{
    for (int y = static_cast<int>(std::floor(center.y - radius - 1));
         y <= static_cast<int>(std::ceil(center.y + radius + 1)); ++y) {
        for (int x = static_cast<int>(std::floor(center.x - radius - 1));
             x <= static_cast<int>(std::ceil(center.x + radius + 1)); ++x) {
            float d = std::hypot(x + 0.5f - center.x, y + 0.5f - center.y);
            // A ramp one texel wide centred on the rim: with radius 5, a distance of 4.5 gives 1,
            // 5 gives 0.5 and 5.5 gives 0.
            float coverage = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            if (coverage > 0.0f) blendPixel(image, x, y, c, coverage);
        }
    }
}

void strokeLine(Image& image, Vec a, Vec b, float width, Color c)
{
    float half = width * 0.5f;
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    // The lower bound avoids division by zero when a equals b; t is then 0 and the stroke becomes
    // a round dot.
    float length2 = std::max(dx * dx + dy * dy, 1e-6f);
    int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1));
    int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1));
    int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1));
    int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float px = x + 0.5f - a.x;
            float py = y + 0.5f - a.y;
            // Clamping t to the segment gives the line round caps.
            float t = std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f);
            float d = std::hypot(px - t * dx, py - t * dy);
            float coverage = std::clamp(half - d + 0.5f, 0.0f, 1.0f);
            if (coverage > 0.0f) blendPixel(image, x, y, c, coverage);
        }
    }
}

}  // namespace kelmar::art
