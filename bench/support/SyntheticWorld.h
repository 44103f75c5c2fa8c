#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace kelmar::bench {

// Deterministic generator for benchmark maps: a schema 3 world document of the given size
// with continents of mixed terrain (runs of a few to a few hundred cells) and a network of
// winding rivers with about the given number of edges, some wider, some bridged.
class SyntheticWorld {
public:
    SyntheticWorld(int width, int height, int riverEdges, std::uint64_t seed = 1)
        : width_(width), height_(height), state_(seed | 1)
    {
        paintTerrain();
        drawRivers(riverEdges);
    }

    std::string json() const
    {
        nlohmann::json doc = {{"schema_version", 3}, {"width", width_}, {"height", height_},
                              {"name", "Synthetische Welt"}, {"layout", "odd-r"},
                              {"wrap_horizontal", true}, {"kind", "world"},
                              {"river_edges", nlohmann::json::array()}};
        doc["terrain_rows"] = encodeRows(terrain_, "pfhmcwasdib");
        doc["river_rows"] = encodeRows(rivers_, "abcdefgh");
        doc["river_width_rows"] = encodeRows(widths_,
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+,-.");
        doc["bridge_rows"] = encodeRows(bridges_, "abcdefgh");
        return doc.dump();
    }

private:
    static constexpr std::uint8_t water = 5;

    std::uint64_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }

    int uniform(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

    std::size_t at(int column, int row) const { return static_cast<std::size_t>(row) * width_ + column; }

    void paintTerrain()
    {
        terrain_.assign(static_cast<std::size_t>(width_) * height_, water);
        // Continents: bands of land whose edges drift from row to row.
        const int continents = 7;
        std::vector<int> start(continents), length(continents);
        for (int k = 0; k < continents; ++k) {
            start[k] = uniform(width_);
            length[k] = width_ / 20 + uniform(width_ / 12);
        }
        for (int row = height_ / 12; row < height_ - height_ / 20; ++row) {
            for (int k = 0; k < continents; ++k) {
                start[k] += uniform(5) - 2;
                length[k] = std::max(width_ / 40, length[k] + uniform(7) - 3);
                int column = start[k];
                const int end = start[k] + length[k];
                while (column < end) {
                    const std::uint8_t kind = landKinds[uniform(sizeof landKinds)];
                    const int run = 3 + uniform(kind == 0 ? 120 : 30);
                    for (int i = 0; i < run && column < end; ++i, ++column)
                        terrain_[at(((column % width_) + width_) % width_, row)] = kind;
                }
            }
        }
    }

    // Rivers wind south-east and south-west from random land cells; each step sets one of
    // the three row directions of the cell it leaves.
    void drawRivers(int riverEdges)
    {
        const std::size_t cells = terrain_.size();
        rivers_.assign(cells, 0);
        widths_.assign(cells, 0);
        bridges_.assign(cells, 0);
        int edges = 0;
        while (edges < riverEdges) {
            int column = uniform(width_);
            int row = uniform(height_ - 1);
            const int widthClass = 1 + (uniform(10) == 0) + (uniform(30) == 0);
            for (int step = 0; step < 300 && row < height_ - 1 && edges < riverEdges; ++step) {
                const int direction = uniform(3);
                const std::size_t cell = at(column, row);
                if ((rivers_[cell] & (1 << direction)) == 0) {
                    rivers_[cell] |= 1 << direction;
                    widths_[cell] |= widthClass << (2 * direction);
                    const int nextColumn = direction == 0 ? column + 1
                                         : direction == 1 ? column + (row % 2)
                                                          : column - 1 + (row % 2);
                    const int nextRow = direction == 0 ? row : row + 1;
                    const int wrapped = (nextColumn + width_) % width_;
                    if (uniform(50) == 0 && terrain_[cell] != water && terrain_[at(wrapped, nextRow)] != water)
                        bridges_[cell] |= 1 << direction;
                    ++edges;
                    column = wrapped;
                    row = nextRow;
                } else {
                    column = (column + 1) % width_;
                }
            }
        }
    }

    std::vector<std::string> encodeRows(const std::vector<std::uint8_t>& codes, const char* letters) const
    {
        std::vector<std::string> rows;
        rows.reserve(height_);
        for (int row = 0; row < height_; ++row) {
            std::string text;
            int column = 0;
            while (column < width_) {
                const std::uint8_t code = codes[at(column, row)];
                int run = 1;
                while (column + run < width_ && codes[at(column + run, row)] == code)
                    ++run;
                text += letters[code];
                text += std::to_string(run);
                column += run;
            }
            rows.push_back(std::move(text));
        }
        return rows;
    }

    static constexpr std::uint8_t landKinds[] = {0, 0, 0, 1, 1, 2, 3, 4, 6, 6, 7, 8, 9, 10};

    int width_;
    int height_;
    std::uint64_t state_;
    std::vector<std::uint8_t> terrain_;
    std::vector<std::uint8_t> rivers_;
    std::vector<std::uint8_t> widths_;
    std::vector<std::uint8_t> bridges_;
};

}  // namespace kelmar::bench
