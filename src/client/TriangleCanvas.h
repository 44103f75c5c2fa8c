#pragma once

#include "TileCover.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kelmar {

// The two triangles of a strip between a pair of corners across it and the next pair, as
// offsets from the first corner of the first pair.
inline constexpr std::array<int, 6> stripQuad{0, 1, 2, 1, 3, 2};

// Fills triangles of one colour each into a pixel buffer the way SDL's software renderer fills
// them with blending off, and writes the tiles they touched into the renderer's target in one go:
// for hundreds of thousands of pixel-sized triangles SDL spends far more on setting each one up
// than on its pixels. As there, corners are cut to whole pixels towards zero, a pixel is filled
// when its centre lies inside, or on a top or a left edge, two triangles in a row that make an
// upright rectangle fill it as a rectangle, and later triangles overwrite.
class TriangleCanvas {
public:
    // Starts a picture over area of the target, which holds transparent black there. Its tiles
    // lie on the grid through gridCorner, that of the cover it is finished with.
    void begin(const SDL_Rect& area, SDL_Point gridCorner = {0, 0});
    // Adds triangles, each in the colour of its first corner, to be filled after those added before.
    void fill(std::span<const SDL_Vertex> vertices, std::span<const int> indices);
    // Adds the triangles of a strip of one colour, its corners in pairs across it, as the
    // vertices of those corners with stripQuad's indices would.
    void fillStrip(std::span<const SDL_FPoint> corners, SDL_Color colour);
    // Fills the triangles added so far into the pixels, cut to the area. Needs no renderer, so it
    // may run on another thread than the one that finishes.
    void rasterise();
    // Fills what is left to fill, writes the tiles the triangles touched into the renderer's
    // target texture and marks them in the cover.
    void finish(SDL_Renderer* renderer, TileCover* cover);

private:
    static constexpr int tile = TileCover::tile;

    // Corners in doubled pixels, running clockwise on the screen, and the rows and columns of the
    // area the triangle spans.
    struct Triangle {
        int x[3];
        int y[3];
        std::uint32_t colour;
        int top;
        int bottom;
        int left;
        int right;
    };

    struct Corner {
        int x;
        int y;
    };

    // position(v) gives corner v, cornersOf(i) the corners of triangle i, colourOf(v) the colour
    // of a triangle whose first corner is v.
    template <class Position, class CornersOf, class ColourOf>
    void fillTriangles(std::size_t cornerCount, Position position, std::size_t count, CornersOf cornersOf,
                       ColourOf colourOf);
    void add(Corner a, Corner b, Corner c, std::uint32_t colour);
    void rectangle(const SDL_FRect& r, std::uint32_t colour);
    void fillBand(int firstTileRow, int endTileRow);
    void fillRows(const Triangle& t, int firstRow, int endRow, std::uint8_t* touched);
    void upload(SDL_Renderer* renderer, TileCover* cover);

    SDL_Rect area_{};
    // False while pixels may be left from a picture an error broke off.
    bool clean_ = true;
    // How far the area's corner lies into its first tile.
    int shiftX_ = 0;
    int shiftY_ = 0;
    int columns_ = 0;
    int tileRows_ = 0;
    // The area's pixels as 0xAARRGGBB, transparent black wherever no tile is marked.
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint8_t> touched_;
    std::vector<Corner> corners_;
    std::vector<Triangle> triangles_;
    // The triangles reaching each tile row, in the order they were added; until rasterise, the
    // count of each row sits one place on.
    std::vector<std::uint32_t> rowStarts_;
    std::vector<std::uint32_t> rowTriangles_;
    std::vector<std::uint32_t> next_;
};

}  // namespace kelmar
