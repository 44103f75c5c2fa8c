/*
 * Builds a repeatable world in memory and writes it out as map JSON. The constructor does all the
 * generating: terrain first, then rivers, because the walks need to know where water and ice lie;
 * json() only encodes the finished arrays. Terrain, rivers, widths and bridges are parallel byte
 * arrays with one entry per cell, row by row. Every random choice comes from one generator state,
 * so the same size, seed and edge count give the same world, and an additional draw anywhere
 * changes all that follows.
 */
#pragma once

// A synthetic schema 3 world map: continents from smooth noise, varied land terrain with
// scattered cities, and a river network of random walks along cell sides that end in the
// sea, at another river (a junction) or inland, with width classes and bridges.

#include "Map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kelmar::bench {

class WorldGenerator {
public:
    // Without a number of river edges, about one edge for every 80 cells.
    WorldGenerator(int width, int height, std::uint32_t seed, std::size_t riverEdges = 0)
        : width_(width), height_(height), random_(seed | 1u),
          terrain_(static_cast<std::size_t>(width) * height),
          rivers_(terrain_.size(), 0), widths_(terrain_.size(), 0), bridges_(terrain_.size(), 0)
    {
        makeTerrain();
        makeRivers(riverEdges == 0 ? terrain_.size() / 80 : riverEdges);
    }

    std::string json() const
    {
        std::ostringstream out;
        out << R"({"schema_version":3,"width":)" << width_ << R"(,"height":)" << height_
            << R"(,"name":"Synthetische Welt","layout":"odd-r","wrap_horizontal":true,)"
            << R"("kind":"world","river_edges":[],)";
        // The letters are indexed by the stored code, so their order must match the codes:
        // position 5 is w for water, 9 is i for ice. Rivers and bridges use three bits per cell
        // and need 8 letters; widths use three pairs of bits and need 64.
        writeRows(out, "terrain_rows", terrain_, "pfhmcwasdib");
        out << ',';
        writeRows(out, "river_rows", rivers_, "abcdefgh");
        out << ',';
        writeRows(out, "river_width_rows", widths_,
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+,-.");
        out << ',';
        writeRows(out, "bridge_rows", bridges_, "abcdefgh");
        out << '}';
        return out.str();
    }

    std::size_t riverEdges() const { return edgeCount_; }

private:
    static constexpr std::uint8_t water = 5;
    // Axial neighbour directions in the order of neighbors(): E, NE, NW, W, SW, SE.
    static constexpr std::array<Hex, 6> directions = {
        {{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}}};

    // A xorshift step: the whole state is the last number returned, and from a nonzero state it
    // never reaches zero.
    std::uint32_t next()
    {
        random_ ^= random_ << 13;
        random_ ^= random_ >> 17;
        random_ ^= random_ << 5;
        return random_;
    }

    double uniform() { return next() / 4294967296.0; }

    // Value noise on a coarse lattice, wrapping in x, smoothly interpolated.
    std::vector<double> lattice(int cellsX, int cellsY)
    {
        // One row more than cellsY, because sample() also reads the row below the one it is in.
        // Columns need no spare, as they wrap.
        std::vector<double> values(static_cast<std::size_t>(cellsX) * (cellsY + 1));
        for (double& v : values)
            v = uniform();
        return values;
    }

    // Expects y from 0 up to, but not including, the number of cellsY used to make the lattice. x
    // may have any size, because the column index is wrapped.
    static double sample(const std::vector<double>& values, int cellsX, double x, double y)
    {
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0;
        const double fy = y - y0;
        const auto at = [&](int i, int j) {
            return values[static_cast<std::size_t>(j) * cellsX + ((i % cellsX) + cellsX) % cellsX];
        };
        const double sx = fx * fx * (3 - 2 * fx);
        const double sy = fy * fy * (3 - 2 * fy);
        const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
        const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
        return top + (bottom - top) * sy;
    }

    void makeTerrain()
    {
        constexpr int coarse = 24;
        constexpr int fine = 96;
        const std::vector<double> continents = lattice(coarse, coarse / 2);
        const std::vector<double> detail = lattice(fine, fine / 2);
        const std::vector<double> kinds = lattice(fine, fine);
        // The codes that noise may choose. City (4), water (5) and ice (9) are left out because
        // they are assigned by their own rules.
        const std::array<std::uint8_t, 8> land = {0, 1, 2, 3, 6, 7, 8, 10};
        for (int row = 0; row < height_; ++row) {
            const double v = static_cast<double>(row) / height_;
            for (int column = 0; column < width_; ++column) {
                const double u = static_cast<double>(column) / width_;
                const double elevation = 0.75 * sample(continents, coarse, u * coarse, v * coarse / 2) +
                                         0.25 * sample(detail, fine, u * fine, v * fine / 2);
                std::uint8_t& cell = terrain_[static_cast<std::size_t>(row) * width_ + column];
                if (elevation < 0.52) {
                    // Water is decided before ice, so the polar rows keep their seas. With 4000
                    // rows, the first and last 160 turn their land to ice.
                    cell = water;
                } else if (row < height_ / 25 || row >= height_ - height_ / 25) {
                    cell = 9;
                } else {
                    const double kind = sample(kinds, fine, u * fine * 1.7, v * fine * 0.85);
                    // A noise value of 0.62 gives 4.96, cut to 4, and so land code 6. The minimum
                    // keeps the index inside the table of eight.
                    cell = land[std::min<std::size_t>(7, static_cast<std::size_t>(kind * 8))];
                    if (next() % 1000 == 0)
                        cell = 4;
                }
            }
        }
    }

    // Brings a cell to its one canonical form, with the column wrapped around the map, or returns
    // nothing beyond the top or bottom row. Comparing cells with == and calling index() rely on
    // this form. At width 8000, q = -3 and r = 4 mean column -1, which becomes column 7999 and q =
    // 7997.
    std::optional<Hex> wrapped(Hex h) const
    {
        if (h.r < 0 || h.r >= height_)
            return std::nullopt;
        const int c = ((h.q + h.r / 2) % width_ + width_) % width_;
        return Hex{c - h.r / 2, h.r};
    }

    std::size_t index(Hex h) const
    {
        return static_cast<std::size_t>(h.r) * width_ + (h.q + h.r / 2);
    }

    bool isWater(Hex h) const { return terrain_[index(h)] == water; }

    // The cell that owns the edge in the row encoding, and the bit of its direction.
    std::pair<std::size_t, int> edgeSlot(Hex a, Hex b) const
    {
        constexpr std::array<Hex, 3> forward = {{{1, 0}, {0, 1}, {-1, 1}}};
        for (int bit = 0; bit < 3; ++bit) {
            if (wrapped({a.q + forward[bit].q, a.r + forward[bit].r}) == b)
                return {index(a), bit};
            if (wrapped({b.q + forward[bit].q, b.r + forward[bit].r}) == a)
                return {index(b), bit};
        }
        return {0, -1};
    }

    bool hasEdge(Hex a, Hex b) const
    {
        const auto [cell, bit] = edgeSlot(a, b);
        return (rivers_[cell] >> bit) & 1;
    }

    void addEdge(Hex a, Hex b, int widthClass)
    {
        const auto [cell, bit] = edgeSlot(a, b);
        rivers_[cell] |= static_cast<std::uint8_t>(1 << bit);
        // Two bits per side hold classes 1 to 3: class 2 on bit 1 is stored as 8. Or-ing is enough
        // because walk() checks that the side is still free, so two classes never mix.
        widths_[cell] |= static_cast<std::uint8_t>(widthClass << (2 * bit));
        ++edgeCount_;
        if (!isWater(a) && !isWater(b) && next() % 40 == 0)
            bridges_[cell] |= static_cast<std::uint8_t>(1 << bit);
    }

    // The other common neighbour of the adjacent cells x and z, besides y.
    std::optional<Hex> beyond(Hex x, Hex z, Hex y) const
    {
        for (int i = 0; i < 6; ++i) {
            const std::optional<Hex> n = wrapped({x.q + directions[i].q, x.r + directions[i].r});
            if (n != z)
                continue;
            for (int side : {5, 1}) {
                const Hex d = directions[(i + side) % 6];
                const std::optional<Hex> w = wrapped({x.q + d.q, x.r + d.r});
                if (w && w != y)
                    return w;
            }
        }
        return std::nullopt;
    }

    void makeRivers(std::size_t target)
    {
        std::size_t attempts = 0;
        // The limit on attempts ends the loop even on a map without usable land, so fewer edges
        // than wanted are possible. The target is checked only between walks, so the last river
        // can also overshoot it by up to 318 edges.
        while (edgeCount_ < target && attempts++ < target) {
            const int row = static_cast<int>(next() % height_);
            const Hex x{static_cast<int>(next() % width_) - row / 2, row};
            if (isWater(x) || terrain_[index(x)] == 9)
                continue;
            walk(x, static_cast<int>(next() % 6), 20 + static_cast<int>(next() % 300));
        }
    }

    // Follows cell sides from a corner of x, turning left or right at every corner.
    void walk(Hex x, int direction, int length)
    {
        const std::optional<Hex> y0 = wrapped({x.q + directions[direction].q, x.r + directions[direction].r});
        const Hex d = directions[(direction + 1) % 6];
        const std::optional<Hex> z0 = wrapped({x.q + d.q, x.r + d.r});
        if (!y0 || !z0)
            return;
        // Standing at the corner of x, y, z having come along the side between x and y.
        Hex a = x;
        Hex b = *y0;
        Hex c = *z0;
        // The planned length sets the class for the whole river: up to 150 is 1, up to 260 is 2,
        // beyond that 3. A river that ends early keeps its class.
        const int widthClass = 1 + (length > 150) + (length > 260);
        int bias = static_cast<int>(next() % 2);
        for (int step = 0; step < length; ++step) {
            // Alternating sides runs straight on; keeping the side turns.
            if (next() % 6 != 0)
                bias ^= 1;
            const Hex keep = bias ? a : b;
            const Hex other = bias ? b : a;
            // The side is already a river, so the walk has run into another river or its own
            // course.
            if (hasEdge(keep, c))
                return;
            const std::optional<Hex> far = beyond(keep, c, other);
            if (!far)
                return;
            // At the far corner the other two sides are examined. A river on either makes this
            // edge the last one, as does water in any of the three cells there; the edge itself is
            // still added, so the river does reach its end.
            const bool junction = hasEdge(keep, *far) || hasEdge(c, *far);
            addEdge(keep, c, widthClass);
            if (junction || isWater(keep) || isWater(c) || isWater(*far))
                return;
            // The three cells now surround the far corner, and the side just followed lies between
            // a and b, as at the start of the step.
            a = keep;
            b = c;
            c = *far;
        }
    }

    void writeRows(std::ostringstream& out, const char* key, const std::vector<std::uint8_t>& codes,
                   std::string_view letters) const
    {
        out << '"' << key << "\":[";
        for (int row = 0; row < height_; ++row) {
            out << (row ? ",\"" : "\"");
            const std::uint8_t* cells = codes.data() + static_cast<std::size_t>(row) * width_;
            for (int column = 0; column < width_;) {
                // Equal neighbouring cells are merged within one row only: codes 5 5 5 0 in the
                // terrain become w3p1. Each code must be below the number of letters, since the
                // lookup is unchecked.
                int run = 1;
                while (column + run < width_ && cells[column + run] == cells[column])
                    ++run;
                out << letters[cells[column]] << run;
                column += run;
            }
            out << '"';
        }
        out << ']';
    }

    int width_;
    int height_;
    std::uint32_t random_;
    // Must stay declared ahead of the three arrays below, since members are initialised in
    // declaration order and those take their size from this one.
    std::vector<std::uint8_t> terrain_;
    std::vector<std::uint8_t> rivers_;
    std::vector<std::uint8_t> widths_;
    std::vector<std::uint8_t> bridges_;
    std::size_t edgeCount_ = 0;
};

}  // namespace kelmar::bench
