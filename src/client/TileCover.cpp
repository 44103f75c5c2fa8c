#include "TileCover.h"

#include <algorithm>

namespace kelmar {

TileCover::TileCover(int width, int height)
    : width_(width),
      height_(height),
      columns_((width + tile - 1) / tile),
      rows_((height + tile - 1) / tile),
      covered_(static_cast<std::size_t>(columns_) * rows_, false)
{
}

void TileCover::add(std::span<const SDL_Vertex> vertices, std::span<const int> indices)
{
    // Clamped into the picture first, so that truncation rounds down.
    const auto tileOf = [](float v, int size, int count) {
        return std::min(static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(size))) / tile, count - 1);
    };
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        float left = vertices[indices[i]].position.x;
        float right = left;
        float top = vertices[indices[i]].position.y;
        float bottom = top;
        for (std::size_t k = i + 1; k < i + 3; ++k) {
            const SDL_FPoint p = vertices[indices[k]].position;
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        // Also rejects a triangle with a non-finite corner.
        if (!(right >= -1.0f && left <= width_ + 1.0f && bottom >= -1.0f && top <= height_ + 1.0f))
            continue;
        const int lastRow = tileOf(bottom + 1.0f, height_, rows_);
        const int lastColumn = tileOf(right + 1.0f, width_, columns_);
        for (int row = tileOf(top - 1.0f, height_, rows_); row <= lastRow; ++row)
            for (int column = tileOf(left - 1.0f, width_, columns_); column <= lastColumn; ++column)
                covered_[static_cast<std::size_t>(row) * columns_ + column] = true;
    }
}

std::vector<SDL_Rect> TileCover::rects() const
{
    std::vector<SDL_Rect> result;
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_;) {
            if (!covered_[static_cast<std::size_t>(row) * columns_ + column]) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < columns_ && covered_[static_cast<std::size_t>(row) * columns_ + column])
                ++column;
            const int x = start * tile;
            const int y = row * tile;
            result.push_back({x, y, std::min(column * tile, width_) - x, std::min(y + tile, height_) - y});
        }
    return result;
}

}  // namespace kelmar
