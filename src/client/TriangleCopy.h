#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kelmar {

// The texels of an opaque texture, row after row, as 0xAARRGGBB values.
struct TexelImage {
    const std::uint32_t* texels = nullptr;
    int width = 0;
    int height = 0;
};

// The triangles of a mesh that SDL's software renderer draws as triangles, in order, by the
// position of their first index. It takes two neighbouring triangles whose corners look like the
// corners of an upright rectangle for that rectangle and draws nothing of them where it is empty;
// none when it would draw such a rectangle.
std::optional<std::vector<std::size_t>> rendererTriangles(const std::vector<SDL_Vertex>& vertices,
                                                          const std::vector<int>& indices, const TexelImage& texture);

// Those triangles of a mesh, each with the rows of area it reaches, and what lets a band of rows
// pass over the triangles before and after its own at once: the mesh goes row of fields after
// row, so that a band's triangles lie close together.
class TriangleRows {
public:
    TriangleRows(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                 const std::vector<std::size_t>& triangles, const SDL_Rect& area);

    struct Triangle {
        std::size_t first;  // its first index
        int top;            // rows top .. bottom
        int bottom;
    };
    // The triangles that may reach rows firstRow .. endRow: a run of them in order, those of the
    // rest that do not dropped.
    std::pair<const Triangle*, const Triangle*> band(int firstRow, int endRow) const;

private:
    std::vector<Triangle> triangles_;
    std::vector<int> lowestBefore_;   // the largest bottom of the triangles up to each
    std::vector<int> highestAfter_;   // the smallest top of the triangles from each on
};

// Copies those triangles of a mesh on an opaque texture into pixels, a raster of area that holds
// its rows firstRow .. endRow (in area rows), with the pixels SDL's software renderer gives when
// it copies them without blending or colour: corners cut to whole pixels and whole texels, pixel
// centres inside by the top-left rule, each texel found by the barycentric weights in whole
// numbers. Later triangles cover earlier ones.
void copyTriangles(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                   const TriangleRows& triangles, const TexelImage& texture, const SDL_Rect& area,
                   int firstRow, int endRow, std::vector<std::uint32_t>& pixels);

}  // namespace kelmar
