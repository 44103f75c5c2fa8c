#pragma once

#include <SDL.h>

#include <span>
#include <vector>

namespace kelmar {

// The square tiles of a picture that triangles drawn into it may touch, so that a copy of the
// picture can leave out the tiles that stayed transparent.
class TileCover {
public:
    static constexpr int tile = 16;

    TileCover(int width, int height);

    // Marks the tiles under each triangle's bounding box, one pixel wider all round.
    void add(std::span<const SDL_Vertex> vertices, std::span<const int> indices);
    // The marked tiles joined into runs along each row, cut to the picture.
    std::vector<SDL_Rect> rects() const;

private:
    int width_;
    int height_;
    int columns_;
    int rows_;
    std::vector<bool> covered_;
};

}  // namespace kelmar
