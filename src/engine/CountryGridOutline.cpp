/*
 * Turns the land border of one country into edges and joins them into polylines. outline() scans
 * the country's rows, drops inner fields through surrounded() and emits one segment for each side
 * that faces something else. outlineLines() hands these segments to LineJoiner, which follows them
 * by matching the key of one segment's end to the key of another's start. This relies on all
 * segments running the same way around their fields.
 */
#include "CountryGrid.h"

#include "CountryGridRegions.h"
#include "FlatHashMap.h"

#include <algorithm>
#include <cmath>

namespace kelmar {

using countrygrid::adjacentCells;

namespace {

// Hex corners lie on the lattice (x * 2 / sqrt3, y * 2), so equal corners get equal keys.
std::uint64_t vertexKey(Point p)
{
    // Rounding absorbs the tiny differences between one corner computed from the centres of two
    // neighbouring fields.
    const auto kx = static_cast<std::int32_t>(std::lround(p.x * 2.0 / sqrt3));
    const auto ky = static_cast<std::int32_t>(std::lround(p.y * 2.0));
    // Flipping the sign bits keeps every key away from the map's empty marker.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(kx) ^ 0x80000000u) << 32) |
           (static_cast<std::uint32_t>(ky) ^ 0x80000000u);
}

// Three fields meet at a corner, so at most one border edge of a country starts there, and one
// index per key is enough in starts_. The segments are held by reference, and join() moves the
// result out, so it is good for one call.
class LineJoiner {
public:
    LineJoiner(const std::vector<CountryGrid::Segment>& segments, std::size_t maximumPoints)
        : segments_(segments), maximumPoints_(maximumPoints), used_(segments.size(), 0)
    {
        startKeys_.reserve(segments.size());
        endKeys_.reserve(segments.size());
        starts_.reserve(segments.size());
        ends_.reserve(segments.size());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            startKeys_.push_back(vertexKey(segments[i][0]));
            endKeys_.push_back(vertexKey(segments[i][1]));
            starts_.insert(startKeys_[i], static_cast<std::uint32_t>(i));
            ++ends_[endKeys_[i]];
        }
    }

    std::vector<std::vector<Point>> join()
    {
        // Open chains begin where no segment ends: at the world seam.
        for (std::size_t i = 0; i < segments_.size(); ++i)
            if (!used_[i] && !ends_.contains(startKeys_[i]))
                walk(i);
        // With the open chains used up, the segments left lie on closed rings, where any of them
        // may come first.
        for (std::size_t i = 0; i < segments_.size(); ++i)
            if (!used_[i])
                walk(i);
        return std::move(lines_);
    }

private:
    void walk(std::size_t segment)
    {
        std::vector<Point> line{segments_[segment][0]};
        for (;;) {
            used_[segment] = 1;
            const Point end = segments_[segment][1];
            line.push_back(end);
            // A full line is stored and the next one starts at its last point, so the pieces meet
            // without a gap. With a maximum of 4, a ring of six edges gives two lines of four
            // points; the single point left over is dropped below.
            if (line.size() >= maximumPoints_) {
                lines_.push_back(std::move(line));
                line.assign(1, end);
            }
            const std::uint32_t* next = starts_.find(endKeys_[segment]);
            // No successor means an open chain has reached its end; a used one means the ring has
            // closed.
            if (next == nullptr || used_[*next])
                break;
            segment = *next;
        }
        if (line.size() >= 2)
            lines_.push_back(std::move(line));
    }

    const std::vector<CountryGrid::Segment>& segments_;
    const std::size_t maximumPoints_;
    std::vector<std::uint8_t> used_;
    std::vector<std::uint64_t> startKeys_;
    std::vector<std::uint64_t> endKeys_;
    FlatHashMap<std::uint32_t> starts_;
    FlatHashMap<std::uint32_t> ends_;
    std::vector<std::vector<Point>> lines_;
};

}  // namespace

// Most fields of a country lie inside it; this answers for them without the
// general neighbour walk.
bool CountryGrid::surrounded(const Map& map, int column, int row, std::uint16_t value) const
{
    // A false answer near the edges only sends outline() to the general walk, which handles
    // missing neighbours.
    if (!countrygrid::awayFromEdges(map, column, row))
        return false;
    const std::array<std::int64_t, 6> n = countrygrid::interiorNeighbours(map, column, row);
    const std::uint16_t* cells = cells_.data();
    return cells[n[0]] == value && cells[n[1]] == value && cells[n[2]] == value && cells[n[3]] == value &&
           cells[n[4]] == value && cells[n[5]] == value;
}

std::vector<CountryGrid::Segment> CountryGrid::outline(const Map& map, std::size_t country) const
{
    std::vector<Segment> segments;
    const std::optional<std::pair<int, int>> span = rows(country);
    if (!span || !matches(map))
        return segments;
    // Territory of the country: owner equal and marine bit clear.
    const auto value = static_cast<std::uint16_t>(country);
    // corners() of any hex is its centre plus these offsets, to the last bit.
    static const std::array<Point, 6> offsets = corners(Hex{0, 0});
    for (int row = span->first; row <= span->second; ++row) {
        const std::uint16_t* cells = cells_.data() + static_cast<std::size_t>(row) * width_;
        for (const std::uint16_t* p = std::find(cells, cells + width_, value); p != cells + width_;
             p = std::find(p + 1, cells + width_, value)) {
            const int column = static_cast<int>(p - cells);
            if (surrounded(map, column, row, value))
                continue;
            const std::array<std::int64_t, 6> neighbours = adjacentCells(map, column, row);
            const Point centre = hexToWorld(map.hexAt(column, row));
            for (int direction = 0; direction < 6; ++direction) {
                // A negative index means there is no neighbour, which counts as border. So does
                // the country's own marine water, since its marine bit makes the cell differ from
                // value.
                const std::int64_t n = neighbours[direction];
                if (n >= 0 && cells_[static_cast<std::size_t>(n)] == value)
                    continue;
                // Direction 0 takes corners 1 to 2, direction 5 corners 2 to 3. Going from the
                // lower corner to the next in every case is what lets the end of one edge be the
                // start of another.
                const Point from = offsets[(7 - direction) % 6];
                const Point to = offsets[(8 - direction) % 6];
                segments.push_back({Point{centre.x + from.x, centre.y + from.y},
                                    Point{centre.x + to.x, centre.y + to.y}});
            }
        }
    }
    return segments;
}

std::vector<std::vector<Point>> CountryGrid::outlineLines(const Map& map, std::size_t country,
                                                          std::size_t maximumPoints) const
{
    // LineJoiner only refers to the segments, so they need a named local that lives until join()
    // is done.
    const std::vector<Segment> segments = outline(map, country);
    return LineJoiner(segments, maximumPoints).join();
}

}  // namespace kelmar
