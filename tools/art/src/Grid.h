#pragma once

#include <cstddef>
#include <vector>

namespace kelmar::art {

// A rectangle of values whose indices wrap around both edges, so that
// anything painted across an edge reappears on the opposite one.
template <class T>
class Grid {
public:
    Grid(int width, int height, T fill = T{})
        : width_(width), height_(height),
          values_(static_cast<std::size_t>(width) * height, fill)
    {
    }

    int width() const { return width_; }
    int height() const { return height_; }

    T& at(int x, int y) { return values_[index(x, y)]; }
    const T& at(int x, int y) const { return values_[index(x, y)]; }

private:
    std::size_t index(int x, int y) const
    {
        x %= width_;
        y %= height_;
        if (x < 0) x += width_;
        if (y < 0) y += height_;
        return static_cast<std::size_t>(y) * width_ + x;
    }

    int width_;
    int height_;
    std::vector<T> values_;
};

using Field = Grid<float>;

}  // namespace kelmar::art
