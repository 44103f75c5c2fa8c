#include "TileCover.h"

#include <algorithm>

namespace kelmar {

namespace {

// The grid line at or before the picture's edge for a grid through anchor.
int firstLine(int anchor)
{
    const int offset = (anchor % TileCover::tile + TileCover::tile) % TileCover::tile;
    return offset == 0 ? 0 : offset - TileCover::tile;
}

}  // namespace

TileCover::TileCover(int width, int height, int anchorX, int anchorY)
    : width_(width),
      height_(height),
      left_(firstLine(anchorX)),
      top_(firstLine(anchorY)),
      columns_((width - left_ + tile - 1) / tile),
      rows_((height - top_ + tile - 1) / tile),
      covered_(static_cast<std::size_t>(std::max(columns_, 0)) * std::max(rows_, 0), false)
{
}

void TileCover::mark(float left, float top, float right, float bottom)
{
    // Also rejects a box with a non-finite corner.
    if (!(right >= -1.0f && left <= width_ + 1.0f && bottom >= -1.0f && top <= height_ + 1.0f))
        return;
    // Clamped into the picture first, so that truncation rounds down.
    const auto tileOf = [](float v, int size, int first) {
        return std::min(static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(size))) - first, size - first) / tile;
    };
    const int lastRow = std::min(tileOf(bottom + 1.0f, height_, top_), rows_ - 1);
    const int lastColumn = std::min(tileOf(right + 1.0f, width_, left_), columns_ - 1);
    for (int row = tileOf(top - 1.0f, height_, top_); row <= lastRow; ++row)
        for (int column = tileOf(left - 1.0f, width_, left_); column <= lastColumn; ++column)
            covered_[static_cast<std::size_t>(row) * columns_ + column] = true;
}

void TileCover::add(std::span<const SDL_Vertex> vertices, std::span<const int> indices)
{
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
        mark(left, top, right, bottom);
    }
}

void TileCover::add(const SDL_Rect& rect)
{
    if (rect.w > 0 && rect.h > 0)
        mark(static_cast<float>(rect.x) + 1.0f, static_cast<float>(rect.y) + 1.0f,
             static_cast<float>(rect.x + rect.w) - 2.0f, static_cast<float>(rect.y + rect.h) - 2.0f);
}

TileCover TileCover::moved(int dx, int dy) const
{
    TileCover result(width_, height_, left_ + dx, top_ + dy);
    // Both grids run through the moved anchor, so whole tiles map onto whole tiles.
    const int columnShift = (left_ + dx - result.left_) / tile;
    const int rowShift = (top_ + dy - result.top_) / tile;
    for (int row = 0; row < rows_; ++row) {
        const int to = row + rowShift;
        if (to < 0 || to >= result.rows_)
            continue;
        for (int column = 0; column < columns_; ++column) {
            const int c = column + columnShift;
            if (c >= 0 && c < result.columns_ && covered_[static_cast<std::size_t>(row) * columns_ + column])
                result.covered_[static_cast<std::size_t>(to) * result.columns_ + c] = true;
        }
    }
    return result;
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
            const int x = std::max(0, left_ + start * tile);
            const int y = std::max(0, top_ + row * tile);
            result.push_back({x, y, std::min(left_ + column * tile, width_) - x,
                              std::min(top_ + (row + 1) * tile, height_) - y});
        }
    return result;
}

}  // namespace kelmar
