// An opaque mesh on an opaque atlas is copied instead of blended, with the same pixels, and its
// triangles copied into a raster are the pixels the renderer draws.
#include "BitmapTexture.h"
#include "SdlHarness.h"
#include "TempFolder.h"
#include "TerrainIcons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

namespace kelmar {
namespace {

using test::SdlHarness;

// A busy opaque atlas, so that every texel differs from its neighbours.
SurfacePtr atlasSurface()
{
    // The size matches the atlas layout of four columns by three rows, so each cell is 256 texels
    // square.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        throw std::runtime_error(SDL_GetError());
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            // Both products wrap as unsigned numbers. Only the low 24 bits are kept as colour, and
            // the alpha is forced to 0xFF: x = 1, y = 0 gives 0x9E3779B1 and so the texel
            // 0xFF3779B1.
            const Uint32 v = static_cast<Uint32>(x * 2654435761u ^ y * 40503u);
            static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = 0xFF000000u | (v & 0xFFFFFFu);
        }
    return surface;
}

// Takes the surface through a BMP file under the name load() is given to find, so the art comes in
// the way it does from a data folder. The alpha channel has to survive that trip for the opacity
// test to notice its one changed texel.
TerrainArt loadedArt(SDL_Renderer* renderer, const SurfacePtr& surface)
{
    const test::TempFolder folder;
    if (SDL_SaveBMP(surface.get(), (folder.path() / "terrain-icons-v4.bmp").string().c_str()) != 0)
        throw std::runtime_error(SDL_GetError());
    TerrainArt art;
    art.load(renderer, folder.path());
    return art;
}

TEST(TerrainArt, KnowsWhetherEveryTexelIsOpaque)
{
    const SdlHarness h(64, 64);
    const SurfacePtr surface = atlasSurface();
    EXPECT_TRUE(loadedArt(h.renderer(), surface).opaque());
    // Clears the lowest alpha bit of the texel at (1000, 700), from 0xFF to 0xFE. One texel a
    // single step short of opaque, in the last atlas cell, must be enough to change the answer.
    static_cast<Uint32*>(surface->pixels)[700 * surface->pitch / 4 + 1000] &= 0xFEFFFFFFu;
    EXPECT_FALSE(loadedArt(h.renderer(), surface).opaque());
}

TEST(TerrainIcons, OpaqueMeshOnAnOpaqueAtlasLooksTheSameCopied)
{
    const SdlHarness h(320, 240);
    const TerrainArt art = loadedArt(h.renderer(), atlasSurface());
    ASSERT_TRUE(art.opaque());
    // Paints the background, draws the given number of hexes over it and returns the pixels. The
    // two meshes differ only in the opaque flag, and zero hexes give the bare background.
    const auto drawn = [&](bool opaque, int hexes) {
        // A background of many colours under the mesh.
        for (int y = 0; y < h.height(); y += 8)
            for (int x = 0; x < h.width(); x += 8) {
                SDL_SetRenderDrawColor(h.renderer(), static_cast<Uint8>(x), static_cast<Uint8>(y),
                                       static_cast<Uint8>(x ^ y), 255);
                const SDL_Rect cell{x, y, 8, 8};
                SDL_RenderFillRect(h.renderer(), &cell);
            }
        TerrainIcons icons(art.get(), opaque);
        for (int i = 0; i < hexes; ++i) {
            const Terrain terrain = static_cast<Terrain>(i % 11);
            // Eight hexes to a row, with fractional steps so that their edges fall at different
            // places within a pixel.
            const Point centre{17.3 + (i % 8) * 37.61, 21.7 + (i / 8) * 41.13};
            icons.add(terrain, centre, 23.0 + i % 7 * 3.37, static_cast<std::uint32_t>(i * 2654435761u));
        }
        icons.draw(h.renderer());
        // Starts as NONE so that a failed query cannot pass for the expected mode. The texture is
        // shared by both meshes, so draw() has to leave it blending whichever way it drew.
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(art.get(), &mode);
        EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
        return h.read();
    };
    const auto blended = drawn(false, 40);
    EXPECT_EQ(drawn(true, 40), blended);
    // Equal pictures would also come from two meshes that drew nothing, so the pixels that differ
    // from the background are counted as well.
    const auto background = drawn(true, 0);
    int covered = 0;
    for (std::size_t i = 0; i < blended.size(); ++i)
        covered += blended[i] != background[i];
    EXPECT_GT(covered, 10000);
}

// Fans of convex pieces of many sizes: slivers, pieces far larger than the raster and reaching
// past every side of it, level and upright edges, pieces framed by small and large hexagons.
// Copied band by band into a raster they give the pixels of the renderer, whatever the bands.
TEST(TriangleCopy, CopiedTrianglesAreThePixelsTheRendererDraws)
{
    const SdlHarness h(200, 150);
    const TerrainArt art = loadedArt(h.renderer(), atlasSurface());
    // The same colour as the h.clear() below, as ARGB. The two must stay equal, because pixels no
    // triangle reaches are compared too.
    const std::uint32_t ground = 0xFF102030u;
    std::mt19937 random(20261221);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    struct Case {
        // Corners lie at 0.6 to 1.0 of this distance from the centre, so 40.0 gives 24 to 40
        // pixels.
        double radius;
        double frame;
        int corners;
        // Drops the random turn and rounds the corners to whole pixels, which gives level and
        // upright edges.
        bool level;
    };
    for (const Case& c : {Case{3.0, 40.0, 3, false}, {12.0, 30.0, 7, false}, {40.0, 60.0, 5, true},
                          {400.0, 500.0, 6, false}, {300.0, 250.0, 4, true}, {1.5, 8.0, 5, false}}) {
        TerrainIcons icons(art.get(), true);
        for (int piece = 0; piece < 60; ++piece) {
            // Centres fall up to 60 pixels outside the 200 by 150 picture on each side.
            const Point centre{-60.0 + unit(random) * 320.0, -60.0 + unit(random) * 270.0};
            std::vector<Point> polygon;
            const double turn = unit(random);
            for (int k = 0; k < c.corners; ++k) {
                const double angle = (k + turn * (c.level ? 0.0 : 1.0)) * 6.283185307179586 / c.corners;
                const double r = c.radius * (0.6 + 0.4 * unit(random));
                Point p{centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
                if (c.level)
                    p = {std::round(p.x), std::round(p.y)};
                polygon.push_back(p);
            }
            std::array<Point, 6> frame = corners({0, 0});
            for (Point& p : frame)
                p = {centre.x + p.x * c.frame, centre.y + p.y * c.frame};
            icons.addTerrainArea(static_cast<Terrain>(piece % 11), frame, polygon,
                                 static_cast<std::uint32_t>(piece * 2654435761u));
        }
        ASSERT_TRUE(icons.copies());
        h.clear({0x10, 0x20, 0x30, 255});
        icons.draw(h.renderer());
        const auto drawn = h.read();

        std::vector<SDL_Vertex> vertices;
        icons.shiftedVertices(vertices);
        const auto triangles = rendererTriangles(vertices, icons.indices(), art.texels());
        ASSERT_TRUE(triangles.has_value());
        // The vertices were moved by positiveShift along both axes, so the area starts there: its
        // first pixel is the one the renderer draws at (0, 0).
        const SDL_Rect area{TerrainIcons::positiveShift, TerrainIcons::positiveShift, h.width(), h.height()};
        const TriangleRows rows(vertices, icons.indices(), *triangles, area);
        for (const int bands : {1, 7}) {
            std::vector<std::uint32_t> copied(drawn.size(), ground);
            // Each band ends on the row where the next begins, so no row is left out or copied
            // twice. Seven bands of 150 rows split at 21, 42, 64, 85, 107 and 128.
            for (int b = 0; b < bands; ++b)
                copyTriangles(vertices, icons.indices(), rows, art.texels(), area, b * h.height() / bands,
                              (b + 1) * h.height() / bands, copied);
            EXPECT_EQ(copied, drawn) << c.radius << " " << bands;
            // At least one pixel must differ from the ground, or two empty pictures would count as
            // a match.
            EXPECT_LT(std::count(copied.begin(), copied.end(), ground), std::ssize(copied));
        }
    }
}

}  // namespace
}  // namespace kelmar
