/*
 * Checks the geometry behind the terrain picture by calculation alone, with no window or renderer:
 * texture coordinates, icon meshes, polygon clipping and the land shown under water or cities. The
 * hexagon corners({0, 0}), centred on the origin with its corners at distance 1, is the common
 * input, so expected values can be worked out by hand. The icon meshes are built with a null
 * texture, since only their vertices and indices are read.
 */
#include "CityFootprint.h"
#include "TerrainDisplay.h"
#include "TerrainIcons.h"
#include "TerrainTexture.h"

#include "MapJson.h"

#include <gtest/gtest.h>

namespace kelmar {
namespace {

TEST(TerrainTexture, FrameCoversTheMiddleOfTheCell)
{
    const TerrainTextureFrame frame = terrainTextureFrame(corners({0, 0}));
    EXPECT_NEAR(frame.center.x, 0.0, 1e-12);
    EXPECT_NEAR(frame.center.y, 0.0, 1e-12);
    // The hexagon is 2 high and takes up 78 % of the frame, so its top and bottom corners lie 0.39
    // from the middle of the cell. In the coordinates below, entry 0 is the centre and the corners
    // follow from entry 1.
    EXPECT_DOUBLE_EQ(frame.extent, 2.0 / 0.78);
    const auto uv = terrainTextureUV(corners({0, 0}));
    EXPECT_EQ(uv[0], (Point{0.5, 0.5}));
    EXPECT_NEAR(uv[1].x, 0.5, 1e-12);
    EXPECT_NEAR(uv[1].y, 0.5 - 0.39, 1e-12);
    EXPECT_NEAR(uv[4].y, 0.5 + 0.39, 1e-12);
    std::array<Point, 6> degenerate;
    degenerate.fill({3, 3});
    // Six equal corners have no size; the extent is held at 1e-9 so that dividing by it stays
    // finite.
    EXPECT_DOUBLE_EQ(terrainTextureFrame(degenerate).extent, 1e-9);
}

TEST(TerrainTexture, VariantsShiftByAtMostOnePointFivePercentAndMirrorOnRequest)
{
    const Point uv{0.7, 0.2};
    // (v >> 8) % 3 = 2 and (v >> 12) % 3 = 0: shifted right and up; bit 4 set.
    const std::uint32_t v = (2u << 8) | 16u;
    const Point plain = terrainVariantUV(uv, v, false);
    // 0.188 + 0.515 = 0.703. Shrinking by 0.94 leaves a margin of 0.03 on each side, so a shift of
    // 0.015 keeps coordinates from 0 to 1 inside the cell.
    EXPECT_NEAR(plain.x, 0.2 * 0.94 + 0.5 + 0.015, 1e-12);
    EXPECT_NEAR(plain.y, -0.3 * 0.94 + 0.5 - 0.015, 1e-12);
    const Point mirrored = terrainVariantUV(uv, v, true);
    // The mirror flips the offset from the middle before the shift is added: -0.188 + 0.515 =
    // 0.327.
    EXPECT_NEAR(mirrored.x, -0.2 * 0.94 + 0.5 + 0.015, 1e-12);
    // With bit 4 clear nothing is mirrored even on request; it takes both the bit and the flag.
    EXPECT_NEAR(terrainVariantUV(uv, v & ~16u, true).x, plain.x, 1e-12);
}

TEST(TerrainIcons, AtlasCellsAndTileMesh)
{
    EXPECT_EQ(terrainAtlasCell(Terrain::Forest, 4), 11);
    EXPECT_EQ(terrainAtlasCell(Terrain::Forest, 3), 1);
    EXPECT_EQ(terrainAtlasCell(Terrain::Scrub, 4), 10);

    TerrainIcons icons(nullptr);
    icons.addTile(Terrain::Desert, corners({0, 0}), 0);
    // The centre and six corners, joined into six triangles of three indices.
    ASSERT_EQ(icons.vertices().size(), 7u);
    ASSERT_EQ(icons.indices().size(), 18u);
    // Desert is cell 8: column 0, row 2 of the atlas.
    for (const SDL_Vertex& v : icons.vertices()) {
        EXPECT_GE(v.tex_coord.x, 0.0f);
        EXPECT_LE(v.tex_coord.x, 0.25f);
        EXPECT_GE(v.tex_coord.y, 2.0f / 3.0f);
        EXPECT_LE(v.tex_coord.y, 1.0f);
        EXPECT_EQ(v.color.a, 255);
    }
    EXPECT_FLOAT_EQ(icons.vertices()[0].tex_coord.x, 0.125f);
    // Two points enclose no area and add nothing. The four points after them become a fan of two
    // triangles, which adds 4 vertices and 6 indices.
    icons.addTerrainArea(Terrain::Plain, corners({0, 0}), {{0, 0}, {1, 1}}, 0);
    EXPECT_EQ(icons.vertices().size(), 7u);
    icons.addTerrainArea(Terrain::Plain, corners({0, 0}), {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0);
    EXPECT_EQ(icons.vertices().size(), 11u);
    EXPECT_EQ(icons.indices().size(), 24u);
}

TEST(TerrainIcons, TransitionsFadeFromTheEdgeInwards)
{
    TerrainIcons icons(nullptr);
    icons.addTransition(Terrain::Plain, corners({0, 0}), corners({1, -1}), 0, 0, false, true);
    const auto& v = icons.vertices();
    // Four segments of two bands with four vertices each. Within a band, vertices 0 and 1 lie on
    // the outer side and 2 and 3 on the inner.
    ASSERT_EQ(v.size(), 32u);
    // Segment 0, band 0: 128 at the edge, a quarter of that at 12 %.
    EXPECT_EQ(v[0].color.a, 128);
    EXPECT_EQ(v[2].color.a, 32);
    // Band 1 fades to nothing at 24 %.
    EXPECT_EQ(v[4].color.a, 32);
    EXPECT_EQ(v[6].color.a, 0);
    // Segment 3 ends at a corner an earlier strip covers.
    EXPECT_EQ(v[3 * 8 + 1].color.a, 85);
    EXPECT_EQ(v[3 * 8 + 2].color.a, 21);
}

TEST(CityFootprint, ClipsToTheMask)
{
    const auto hex = corners({0, 0});
    const std::vector<Point> mask(hex.begin(), hex.end());
    const std::vector<Point> inside = {{-0.2, -0.2}, {0.2, -0.2}, {0.2, 0.2}};
    // A polygon wholly inside comes back exactly, with the same points in the same order.
    EXPECT_EQ(clipCityPolygon(inside, mask), inside);
    EXPECT_TRUE(clipCityPolygon({{5, 5}, {6, 5}, {6, 6}}, mask).empty());
    const std::vector<Point> half = clipCityPolygon({{0, -2}, {2, -2}, {2, 2}, {0, 2}}, mask);
    ASSERT_GE(half.size(), 3u);
    for (const Point& p : half) {
        EXPECT_GE(p.x, -1e-12);
        EXPECT_LE(p.x, 0.8660254037844386 + 1e-12);
        EXPECT_LE(std::abs(p.y), 1.0 + 1e-12);
    }
}

// The hexes of a fine grid cut along a large hexagon fill it without gap or overlap, whether
// they lie inside it, outside or across any of its edges.
TEST(CityFootprint, PiecesOfAFineGridTileTheMask)
{
    // The shoelace sum. Its absolute value makes the direction of the corners irrelevant, and an
    // empty polygon gives 0.
    const auto area = [](const std::vector<Point>& polygon) {
        double twice = 0.0;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point a = polygon[i];
            const Point b = polygon[(i + 1) % polygon.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        return std::abs(twice) / 2.0;
    };
    std::vector<Point> mask;
    // The scale and offset keep the mask's edges off the grid lines, so that they run through
    // hexes.
    for (const Point& p : corners({0, 0}))
        mask.push_back({p.x * 3.3 + 0.17, p.y * 3.3 - 0.05});
    double pieces = 0.0;
    int cut = 0;
    // The grid has to reach past the mask on all sides, or the sum of the pieces would fall short.
    for (int r = -6; r <= 6; ++r)
        for (int q = -6; q <= 6; ++q) {
            const auto hex = corners({q, r});
            const std::vector<Point> whole(hex.begin(), hex.end());
            const double piece = area(clipCityPolygon(whole, mask));
            pieces += piece;
            cut += piece > 1e-9 && piece < area(whole) - 1e-9;
        }
    // A gap would lower the sum and an overlap raise it. The mask has 3.3 * 3.3 = 10.89 times the
    // area of one hex.
    EXPECT_NEAR(pieces, area(mask), 1e-9);
    EXPECT_GE(cut, 12);
}

TEST(TerrainDisplay, WaterFieldsShowTheirNeighboursLand)
{
    auto doc = test::tileMap(3, 3);
    const char* terrains[9] = {"plain", "hills", "hills", "forest", "water", "forest", "city", "city", "ice"};
    for (int i = 0; i < 9; ++i)
        doc["tiles"][i]["terrain"] = terrains[i];
    const Map map = test::loadJson(doc);
    // Neighbours of (1, 1): hills, hills, forest, forest, city, city; ties go to the lower value.
    EXPECT_EQ(fieldLandTerrain(map, {1, 1}), Terrain::Forest);
    // A city answers plain without asking its neighbours, though (0, 1) beside it is forest.
    EXPECT_EQ(fieldLandTerrain(map, {0, 2}), Terrain::Plain);
    EXPECT_EQ(fieldLandTerrain(map, {2, 2}), Terrain::Ice);
    const Map sea = test::loadJson(test::tileMap(2, 1, "axial", "water"));
    // With no land around it, water falls back to plain.
    EXPECT_EQ(fieldLandTerrain(sea, {0, 0}), Terrain::Plain);
    EXPECT_EQ(fieldPieceTerrain(Terrain::Water, Terrain::Forest), Terrain::Water);
    EXPECT_EQ(fieldPieceTerrain(Terrain::Desert, Terrain::Forest), Terrain::Forest);
}

}  // namespace
}  // namespace kelmar
