#include "TriangleCanvas.h"
#include "SdlHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace kelmar {
namespace {

using test::SdlHarness;

struct Mesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    // Two triangles fanned from the first corner, sharing two corners.
    void quad(std::array<SDL_FPoint, 4> corners, SDL_Color colour)
    {
        const int base = static_cast<int>(vertices.size());
        for (const SDL_FPoint p : corners)
            vertices.push_back({p, colour, {0, 0}});
        for (const int k : {0, 1, 2, 0, 2, 3})
            indices.push_back(base + k);
    }

    void triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color colour)
    {
        for (const SDL_FPoint p : {a, b, c}) {
            indices.push_back(static_cast<int>(vertices.size()));
            vertices.push_back({p, colour, {0, 0}});
        }
    }
};

// Triangles of every size and turn, their corners on and off whole and half pixels, some past
// the area, in colours that show which of two overlapping triangles came last.
Mesh randomTriangles(unsigned seed, float size)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> anywhere(-30.0f, 190.0f);
    std::uniform_real_distribution<float> near(-size, size);
    std::uniform_int_distribution<int> channel(0, 255);
    std::uniform_int_distribution<int> snap(0, 3);
    const auto corner = [&](SDL_FPoint from) {
        SDL_FPoint p{from.x + near(random), from.y + near(random)};
        // Whole and half pixels put pixel centres and corners right on the edges.
        if (snap(random) == 0)
            p = {std::round(p.x), std::round(p.y)};
        else if (snap(random) == 0)
            p = {std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f};
        return p;
    };
    Mesh mesh;
    for (int i = 0; i < 3000; ++i) {
        const SDL_FPoint a{anywhere(random), anywhere(random)};
        const SDL_Color colour{static_cast<Uint8>(channel(random)), static_cast<Uint8>(channel(random)),
                               static_cast<Uint8>(channel(random)), static_cast<Uint8>(128 + channel(random) / 2)};
        mesh.triangle(a, corner(a), corner(a), colour);
    }
    return mesh;
}

// A strip of pixel-sized quads along a curve, whose triangles share their edges.
Mesh strip()
{
    Mesh mesh;
    for (int i = 0; i < 400; ++i) {
        const auto at = [](int k, float side) {
            const float t = static_cast<float>(k) * 0.37f;
            return SDL_FPoint{10.0f + t * 0.9f + side * 0.8f, 60.0f + 40.0f * std::sin(t / 17.0f) + side * 1.1f};
        };
        const SDL_Color colour{static_cast<Uint8>(i), 90, 200, 255};
        mesh.triangle(at(i, 1), at(i, -1), at(i + 1, 1), colour);
        mesh.triangle(at(i, -1), at(i + 1, -1), at(i + 1, 1), colour);
    }
    return mesh;
}

// Upright rectangles, which SDL fills as rectangles, some thinner than a pixel, beside tilted
// ones, which it fills as triangles.
Mesh quads()
{
    std::mt19937 random(4);
    std::uniform_real_distribution<float> anywhere(-10.0f, 150.0f);
    std::uniform_real_distribution<float> side(0.2f, 9.0f);
    Mesh mesh;
    for (int i = 0; i < 600; ++i) {
        const float x = anywhere(random);
        const float y = anywhere(random);
        const float w = side(random);
        const float h = i % 5 == 0 ? 0.4f : side(random);
        const float tilt = i % 3 == 0 ? 0.3f : 0.0f;
        const SDL_Color colour{static_cast<Uint8>(i), static_cast<Uint8>(i / 3), 40, 255};
        const std::array<SDL_FPoint, 4> corners{
            SDL_FPoint{x, y}, {x + w, y + tilt}, {x + w - tilt, y + h + tilt}, {x - tilt, y + h}};
        mesh.quad(corners, colour);
    }
    return mesh;
}

class TriangleCanvasTest : public testing::Test {
protected:
    static constexpr SDL_Rect area{5, 7, 131, 93};

    std::vector<std::uint32_t> bySdl(const Mesh& mesh) const
    {
        h.clear({0, 0, 0, 0});
        SDL_SetRenderDrawBlendMode(h.renderer(), SDL_BLENDMODE_NONE);
        SDL_RenderSetClipRect(h.renderer(), &area);
        EXPECT_EQ(SDL_RenderGeometry(h.renderer(), nullptr, mesh.vertices.data(),
                                     static_cast<int>(mesh.vertices.size()), mesh.indices.data(),
                                     static_cast<int>(mesh.indices.size())),
                  0);
        SDL_RenderSetClipRect(h.renderer(), nullptr);
        return h.read();
    }

    std::vector<std::uint32_t> byCanvas(const Mesh& mesh, TileCover* cover = nullptr)
    {
        h.clear({0, 0, 0, 0});
        canvas.begin(area, cover ? cover->gridCorner() : SDL_Point{0, 0});
        canvas.fill(mesh.vertices, mesh.indices);
        canvas.finish(h.renderer(), cover);
        return h.read();
    }

    SdlHarness h{160, 120};
    TriangleCanvas canvas;
};

TEST_F(TriangleCanvasTest, FillsThePixelsSdlFills)
{
    const std::vector<std::pair<const char*, Mesh>> cases{
        {"pixel sized", randomTriangles(1, 1.5f)},
        {"a few pixels", randomTriangles(2, 6.0f)},
        {"large", randomTriangles(3, 60.0f)},
        {"strip", strip()},
        {"rectangles", quads()},
    };
    for (const auto& [what, mesh] : cases) {
        const auto expected = bySdl(mesh);
        EXPECT_NE(std::count(expected.begin(), expected.end(), 0u), static_cast<long>(expected.size())) << what;
        EXPECT_EQ(byCanvas(mesh), expected) << what;
        // The canvas is left empty for the next picture.
        EXPECT_EQ(byCanvas(Mesh{}), std::vector<std::uint32_t>(expected.size(), 0u)) << what;
    }
}

// A strip's corners filled as a strip give the pixels SDL fills from their vertices with the
// strip's indices: along a row, where its quads are upright rectangles, and bending off it.
TEST_F(TriangleCanvasTest, FillsAStripAsSdlFillsItsTriangles)
{
    std::vector<SDL_FPoint> corners;
    for (int k = 0; k < 120; ++k) {
        const float x = 10.0f + 0.9f * static_cast<float>(k);
        const float bend = k < 40 ? 0.0f : 0.02f * static_cast<float>((k - 40) * (k - 40));
        corners.push_back({x, 30.5f + bend});
        corners.push_back({x + (k < 40 ? 0.0f : 0.4f), 33.7f + bend});
    }
    const SDL_Color colour{20, 160, 90, 255};
    Mesh mesh;
    for (const SDL_FPoint& p : corners)
        mesh.vertices.push_back({p, colour, {0, 0}});
    for (int first = 0; first + 3 < static_cast<int>(corners.size()); first += 2)
        for (const int v : stripQuad)
            mesh.indices.push_back(first + v);
    const auto expected = bySdl(mesh);
    h.clear({0, 0, 0, 0});
    canvas.begin(area);
    canvas.fillStrip(corners, colour);
    canvas.finish(h.renderer(), nullptr);
    EXPECT_NE(std::count(expected.begin(), expected.end(), 0u), static_cast<long>(expected.size()));
    EXPECT_EQ(h.read(), expected);
}

TEST_F(TriangleCanvasTest, CoversTheTilesItWroteOnTheCoversGrid)
{
    // Two pixels, one on either side of a tile corner of the cover's grid, and one far off.
    Mesh mesh;
    for (const SDL_FPoint p : {SDL_FPoint{34, 36}, {35, 37}, {100, 50}})
        mesh.triangle(p, {p.x + 2, p.y}, {p.x, p.y + 2}, {255, 0, 0, 255});
    TileCover cover(h.width(), h.height(), 3, 5);
    const auto pixels = byCanvas(mesh, &cover);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFFF0000u), 3);
    std::vector<std::array<int, 4>> rects;
    for (const SDL_Rect& r : cover.rects())
        rects.push_back({r.x, r.y, r.w, r.h});
    const std::vector<std::array<int, 4>> expected{{19, 21, 16, 16}, {35, 37, 16, 16}, {99, 37, 16, 16}};
    EXPECT_EQ(rects, expected);
}

}  // namespace
}  // namespace kelmar
