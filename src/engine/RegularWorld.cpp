#include "Map.h"
#include "RowBands.h"
#include "VectorClones.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <future>
#include <span>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace kelmar {

namespace {

constexpr std::uint8_t terrainBits = 0x0f;
constexpr std::uint8_t cityByte = static_cast<std::uint8_t>(Terrain::City);
constexpr std::uint8_t waterByte = static_cast<std::uint8_t>(Terrain::Water);
constexpr double maxGridCells = 2.0 * Map::maxCells;
constexpr double twoPi = 6.283185307179586;
constexpr std::uint32_t noIndex = Map::noEdge;
// East, south-east, south-west: from its first cell every grid edge is named once.
constexpr std::array<Hex, 3> forward = {{{1, 0}, {0, 1}, {-1, 1}}};

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(double f, Point p) { return {f * p.x, f * p.y}; }
Hex operator+(Hex a, Hex b) { return {a.q + b.q, a.r + b.r}; }

Point midpoint(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

bool intersects(Point a, Point b, Point c, Point d)
{
    const Point u = b - a;
    const Point v = d - c;
    const Point w = c - a;
    const double den = cross(u, v);
    if (std::abs(den) < 1e-10)
        return false;
    const double t = cross(w, v) / den;
    const double s = cross(w, u) / den;
    constexpr double low = -1e-9;
    constexpr double high = 1.000000001;
    return t >= low && t <= high && s >= low && s <= high;
}

// Bounding box of a segment with a margin far above the tolerance of intersects, so that
// a centre line outside it cannot meet the segment.
struct Box {
    double left;
    double top;
    double right;
    double bottom;

    static Box around(Point a, Point b)
    {
        constexpr double margin = 1e-3;
        return {std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin,
                std::max(a.x, b.x) + margin, std::max(a.y, b.y) + margin};
    }

    bool meets(Point a, Point b) const
    {
        return std::max(a.x, b.x) >= left && std::min(a.x, b.x) <= right &&
               std::max(a.y, b.y) >= top && std::min(a.y, b.y) <= bottom;
    }
};

// roundHalfAway as an integer, for the quantised corner keys.
std::int64_t roundToInt64(double x)
{
    return static_cast<std::int64_t>(roundHalfAway(x));
}

// The source cell (row clamped, column not yet wrapped) under the centre of every grid cell of
// one row: hexToWorld, sourcePoint and worldToHex unrolled with the same arithmetic and the row
// terms hoisted, without branches, so that it is done several columns at a time.
KELMAR_VECTOR_CLONES
void sourceCellsOfRow(int row, int width, double scaleX, double scaleY, int lastRow, std::int32_t* cellRows,
                      std::int32_t* cellColumns)
{
    const double y = 1.5 * row * scaleY;
    const double third = y / 3.0;
    const double r = 0.6666666666666666 * y;
    const int ir = roundToInt(r);
    const double dr = std::abs(ir - r);
    const int firstQ = -(row / 2);
    for (int column = 0; column < width; ++column) {
        const double x = sqrt3 * ((firstQ + column) + 0.5 * row) * scaleX;
        const double q = 0.5773502691896257 * x - third;
        const double s = -q - r;
        const int iq = roundToInt(q);
        const int is = roundToInt(s);
        const double dq = std::abs(iq - q);
        const double ds = std::abs(is - s);
        const bool fixQ = (dq > dr) & (dq > ds);
        const bool fixR = !fixQ & (dr > ds);
        const int cellQ = fixQ ? -ir - is : iq;
        const int cellR = std::min(std::max(fixR ? -iq - is : ir, 0), lastRow);
        cellRows[column] = cellR;
        cellColumns[column] = cellQ + cellR / 2;
    }
}

// x moved by the whole multiple of period that brings it next to near.
double beside(double x, double near, double period)
{
    return x + roundHalfAway((near - x) / period) * period;
}

// d reduced by the nearest whole multiple of period.
double wrapDelta(double d, double period)
{
    return d - roundHalfAway(d / period) * period;
}

// Angle from a to b counter-clockwise, in [0, 2 pi).
double ccw(double a, double b)
{
    double d = b - a;
    while (d < 0.0)
        d += twoPi;
    while (d >= twoPi)
        d -= twoPi;
    return d;
}

double angle(Point v) { return std::atan2(v.y, v.x); }

// One source segment seen by one candidate grid edge; start and end are relative to the
// centre of the candidate's first cell as it was reached (unwrapped).
struct Contribution {
    std::uint32_t source = 0;
    Point start;
    Point end;
    bool crossed = false;
    std::uint32_t next = noIndex;
};

// Two neighbouring grid cells that a source segment separates. Its parts chain through
// Contribution::next in one shared pool, so no candidate owns heap memory.
struct Candidate {
    Hex from;
    Hex to;
    std::uint32_t firstPart = noIndex;
    std::uint32_t lastPart = noIndex;
};

// A part found for the candidate between from and to, waiting to be added.
struct PendingPart {
    std::uint64_t key;
    Hex from;
    Hex to;
    Contribution part;
};

// Lookups into the tables that outgrow the cache are started this far ahead of their use.
constexpr std::size_t partBatch = 256;
constexpr std::size_t prefetchDistance = 32;
// Source edges whose crossings are gathered before they are added, and the share of one thread.
constexpr std::size_t edgeBlock = 32768;
constexpr std::size_t edgePiece = 1024;

// A pair of neighbouring grid cells near a lone source edge, by edge key, with the distance of
// its midpoint.
struct Reach {
    std::uint64_t key;
    double distance;
};

// Two crossing segments that share a corner, seen from the corner.
struct Tooth {
    Point apex;
    Point one;
    Point two;
};

// Dense ids for vertex keys. FlatHashMap reserves the key with all bits set, so that key
// gets its id aside.
class VertexIds {
public:
    std::uint32_t insert(std::uint64_t key)
    {
        if (key == FlatHashMap<std::uint32_t>::emptyKey) {
            if (reserved_ == noIndex)
                reserved_ = count_++;
            return reserved_;
        }
        const auto [id, fresh] = ids_.insert(key, count_);
        if (fresh)
            ++count_;
        return *id;
    }

    std::uint32_t find(std::uint64_t key) const
    {
        if (key == FlatHashMap<std::uint32_t>::emptyKey)
            return reserved_;
        const std::uint32_t* id = ids_.find(key);
        return id ? *id : noIndex;
    }

    std::uint32_t size() const { return count_; }
    void prefetch(std::uint64_t key) const { ids_.prefetch(key); }
    void reserve(std::size_t count) { ids_.reserve(count); }

private:
    FlatHashMap<std::uint32_t> ids_;
    std::uint32_t reserved_ = noIndex;
    std::uint32_t count_ = 0;
};

}  // namespace

// Builds the regular world grid step by step; every table is local to one build.
class RegularWorldBuilder {
public:
    RegularWorldBuilder(const Map& source, double ratio, unsigned threads)
        : source_(source), threads_(threads)
    {
        sizeGrid(ratio);
    }

    Map build()
    {
        // The river graph needs only the source, the terrain only the grid's own tiles, and the
        // graph has serial steps: with threads to spare the two are built side by side.
        std::future<void> graph = std::async(spareThreads(), [this] {
            measureSides();
            buildRiverGraph();
            markWetCorners();
        });
        resampleTerrain();
        placeCities();
        graph.get();
        findCandidates();
        createEdges();
        releaseRiverGraph();
        indexEdges();
        attachLoneEdges();
        transferBridges();
        return std::move(grid_);
    }

private:
    // Midpoint M and half side T of a source edge's segment, in source units.
    struct Side {
        Point middle;
        Point half;
    };

    void sizeGrid(double ratio)
    {
        if (!source_.world_ || !std::isfinite(ratio) || ratio <= 0.0 || ratio > 10.0 ||
            source_.sourceWidth_ != 0)
            throw std::invalid_argument("Ungueltige Quelle fuer regelmaessiges Weltraster");
        const int sourceWidth = source_.width_;
        const int sourceHeight = source_.height_;
        const int width = std::min(sourceWidth + 1, Map::maxDimension);
        const double scaleX = static_cast<double>(sourceWidth) / width;
        const double scaleY = scaleX / ratio;
        const double height = std::ceil((sourceHeight - 1) / scaleY) + 1;
        if (height > Map::maxDimension || width * height > maxGridCells)
            throw std::invalid_argument("Regelmaessiges Weltraster zu gross");
        grid_.width_ = width;
        grid_.height_ = static_cast<int>(height);
        grid_.name_ = source_.name_;
        grid_.offsetRows_ = true;
        grid_.wrapHorizontal_ = true;
        grid_.world_ = true;
        grid_.hasRoads_ = source_.hasRoads_;
        grid_.sourceWidth_ = sourceWidth;
        grid_.sourceHeight_ = sourceHeight;
        grid_.sourceScaleX_ = scaleX;
        grid_.sourceScaleY_ = scaleY;
        sourcePeriod_ = source_.period();
        gridPeriod_ = grid_.period();
        periodQuantum_ = roundToInt64(gridPeriod_ * 1024.0);
    }

    // Every grid cell takes the tile of the source cell under its centre. This pass touches
    // tens of millions of cells; rows are independent, so bands of them are resampled side by side.
    void resampleTerrain()
    {
        grid_.tiles_.resize(static_cast<std::size_t>(grid_.width_) * grid_.height_);
        forRowBands(grid_.height_, [&](int first, int end) { resampleRows(first, end); }, threads_);
    }

    void resampleRows(int firstRow, int endRow)
    {
        const int width = grid_.width_;
        std::uint8_t* out = grid_.tiles_.data() + static_cast<std::size_t>(firstRow) * width;
        const int sourceWidth = source_.width_;
        // Held apart from the source, since the bytes written could alias its members.
        const std::uint8_t* const tiles = source_.tiles_.data();
        std::vector<std::int32_t> cellRows(width);
        std::vector<std::int32_t> cellColumns(width);
        for (int row = firstRow; row < endRow; ++row) {
            sourceCellsOfRow(row, width, grid_.sourceScaleX_, grid_.sourceScaleY_, source_.height_ - 1,
                             cellRows.data(), cellColumns.data());
            for (int column = 0; column < width; ++column) {
                int sourceColumn = cellColumns[column];
                if (sourceColumn < 0 || sourceColumn >= sourceWidth)
                    sourceColumn = ((sourceColumn % sourceWidth) + sourceWidth) % sourceWidth;
                std::uint8_t byte = tiles[static_cast<std::size_t>(cellRows[column]) * sourceWidth + sourceColumn];
                // Cities are placed by their centres in the next pass; roads and bridges stay.
                if ((byte & terrainBits) == cityByte)
                    byte &= static_cast<std::uint8_t>(~terrainBits);
                *out++ = byte;
            }
        }
    }

    // Every city cell marks the same byte, so the bands may mark in any order; the marks are
    // atomic because neighbouring bands can reach the same grid cell.
    void placeCities()
    {
        const int width = source_.width_;
        forRowBands(source_.height_, [&](int firstRow, int endRow) {
            for (int row = firstRow; row < endRow; ++row) {
                const std::uint8_t* tiles = source_.tiles_.data() + static_cast<std::size_t>(row) * width;
                for (int column = 0; column < width; ++column) {
                    if ((tiles[column] & terrainBits) != cityByte)
                        continue;
                    const Hex under = worldToHex(grid_.gridPoint(hexToWorld(source_.hexAt(column, row))));
                    if (const std::optional<Hex> target = grid_.canonical(under))
                        std::atomic_ref<std::uint8_t>(grid_.tiles_[grid_.index(*target)])
                            .store(cityByte, std::memory_order_relaxed);
                }
            }
        }, threads_);
    }

    // Every step needs the sides again, so they are measured once.
    void measureSides()
    {
        sides_.resize(source_.rivers_.size());
        forRowBands(static_cast<int>(sides_.size()), [&](int first, int end) {
            for (int k = first; k < end; ++k)
                sides_[k] = sourceSide(static_cast<std::uint32_t>(k));
        }, threads_);
    }

    Side sourceSide(std::uint32_t edge) const
    {
        const RiverEdge& river = source_.rivers_[edge];
        const Point a = hexToWorld(river.a);
        Point b = hexToWorld(river.b);
        b.x = beside(b.x, a.x, sourcePeriod_);
        return {midpoint(a, b), {-(b.y - a.y) / (2 * sqrt3), (b.x - a.x) / (2 * sqrt3)}};
    }

    std::pair<Point, Point> segmentEnds(const Side& side) const
    {
        return {grid_.gridPoint(side.middle - side.half), grid_.gridPoint(side.middle + side.half)};
    }

    std::uint64_t vertexKey(Point v) const
    {
        const double x = v.x - std::floor(v.x / gridPeriod_) * gridPeriod_;
        std::int64_t quantX = roundToInt64(x * 1024.0);
        // A corner a rounding error west of the date line is the same corner as one just east.
        if (quantX == periodQuantum_)
            quantX = 0;
        const std::int64_t quantY = roundToInt64(v.y * 1024.0);
        return ((static_cast<std::uint64_t>(quantX) & 0xffffffffu) << 32) ^
               static_cast<std::uint64_t>(quantY);
    }

    bool sameVertex(Point u, Point v) const
    {
        return std::abs(wrapDelta(u.x - v.x, gridPeriod_)) < 1e-6 && std::abs(u.y - v.y) < 1e-6;
    }

    // arms: for every segment end the other ends of the segments meeting there, in the order
    // of the source edges, stored flat by corner id.
    void buildRiverGraph()
    {
        const std::size_t edges = source_.rivers_.size();
        segmentCorners_.reserve(edges);
        cornerIds_.reserve(edges + edges / 2);
        std::vector<std::uint32_t> counts;
        counts.reserve(edges + edges / 2);
        // The ends of each segment and their keys need nothing of the others.
        std::vector<Point> ends(2 * edges);
        std::vector<std::uint64_t> keys(2 * edges);
        forRowBands(static_cast<int>(edges), [&](int first, int end) {
            for (int k = first; k < end; ++k) {
                std::tie(ends[2 * k], ends[2 * k + 1]) = segmentEnds(sides_[k]);
                keys[2 * k] = vertexKey(ends[2 * k]);
                keys[2 * k + 1] = vertexKey(ends[2 * k + 1]);
            }
        }, threads_);
        std::vector<std::uint32_t> ids(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The corner table is far larger than the cache: its slots are fetched well ahead.
            if (i + prefetchDistance < keys.size())
                cornerIds_.prefetch(keys[i + prefetchDistance]);
            ids[i] = cornerIds_.insert(keys[i]);
            // A new corner takes the next id.
            if (ids[i] == counts.size())
                counts.push_back(0);
            ++counts[ids[i]];
        }
        for (std::uint32_t k = 0; k < edges; ++k)
            segmentCorners_.emplace_back(ids[2 * k], ids[2 * k + 1]);
        armOffsets_.assign(counts.size() + 1, 0);
        for (std::size_t id = 0; id < counts.size(); ++id)
            armOffsets_[id + 1] = armOffsets_[id] + counts[id];
        std::vector<std::uint32_t> fill(armOffsets_.begin(), armOffsets_.end() - 1);
        armPoints_.resize(armOffsets_.back());
        for (std::uint32_t k = 0; k < edges; ++k) {
            const auto [startId, endId] = segmentCorners_[k];
            armPoints_[fill[startId]++] = ends[2 * k + 1];
            armPoints_[fill[endId]++] = ends[2 * k];
        }
    }

    std::span<const Point> arms(std::uint32_t id) const
    {
        return {armPoints_.data() + armOffsets_[id], armOffsets_[id + 1] - armOffsets_[id]};
    }

    std::span<const Point> armsAt(Point v) const
    {
        const std::uint32_t id = cornerIds_.find(vertexKey(v));
        return id == noIndex ? std::span<const Point>() : arms(id);
    }

    bool isWater(const Map& map, Hex cell) const
    {
        return (map.tiles_[map.index(cell)] & terrainBits) == waterByte;
    }

    // wet: the segment ends that touch water, by a bank or by the third cell at the corner.
    // Segments sharing a corner can mark it from different bands; every mark is the same.
    void markWetCorners()
    {
        wet_.assign(cornerIds_.size(), 0);
        forRowBands(static_cast<int>(source_.rivers_.size()), [&](int first, int end) {
            for (int k = first; k < end; ++k) {
                const RiverEdge& river = source_.rivers_[k];
                const Side& side = sides_[k];
                const bool bankWet = isWater(source_, river.a) || isWater(source_, river.b);
                // The corners M - T and M + T are the segment's own ends, so their ids are known.
                const std::array<std::pair<double, std::uint32_t>, 2> corners = {
                    {{-1.0, segmentCorners_[k].first}, {1.0, segmentCorners_[k].second}}};
                for (const auto& [sign, id] : corners) {
                    const Point corner = side.middle + sign * side.half;
                    const std::optional<Hex> third =
                        source_.canonical(worldToHex(3.0 * corner - 2.0 * side.middle));
                    if (bankWet || (third && isWater(source_, *third)))
                        std::atomic_ref<std::uint8_t>(wet_[id]).store(1, std::memory_order_relaxed);
                }
            }
        }, threads_);
    }

    bool mouth(std::uint32_t corner) const { return arms(corner).size() == 1 && wet_[corner] != 0; }

    // The crossings of a block of source edges are found side by side, then added in edge order,
    // so the candidates come out as if found one edge after the other.
    void findCandidates()
    {
        const std::size_t edges = source_.rivers_.size();
        // River networks give about 1.7 candidates and 1.8 parts per source edge.
        candidates_.reserve(edges * 7 / 4);
        candidateIndex_.reserve(edges * 7 / 4);
        parts_.reserve(edges * 2);
        // While the parts of one block are added in edge order, those of the next are gathered.
        std::array<std::vector<std::vector<PendingPart>>, 2> found;
        if (edges > 0)
            gatherParts(0, found[0]);
        for (std::size_t begin = 0, block = 0; begin < edges; begin += edgeBlock, ++block) {
            std::future<void> next;
            if (begin + edgeBlock < edges)
                next = std::async(spareThreads(), [this, begin, block, &found] {
                    gatherParts(begin + edgeBlock, found[(block + 1) % 2]);
                });
            for (const std::vector<PendingPart>& parts : found[block % 2])
                for (std::size_t at = 0; at < parts.size(); at += partBatch)
                    addPendingParts(std::span(parts).subspan(at, std::min(partBatch, parts.size() - at)));
            if (next.valid())
                next.get();
        }
    }

    // The parts of the source edges [begin, begin + edgeBlock), one list per piece of edges.
    void gatherParts(std::size_t begin, std::vector<std::vector<PendingPart>>& found) const
    {
        const std::size_t end = std::min(source_.rivers_.size(), begin + edgeBlock);
        found.resize((end - begin + edgePiece - 1) / edgePiece);
        forRowBands(static_cast<int>(found.size()), [&](int firstPiece, int endPiece) {
            for (int piece = firstPiece; piece < endPiece; ++piece) {
                std::vector<PendingPart>& parts = found[piece];
                parts.clear();
                const std::size_t first = begin + static_cast<std::size_t>(piece) * edgePiece;
                for (std::size_t k = first; k < std::min(end, first + edgePiece); ++k)
                    collectEdgeParts(static_cast<std::uint32_t>(k), parts);
            }
        }, threads_);
    }

    // Side by side where threads may be used, else in place when the result is taken.
    std::launch spareThreads() const
    {
        return threads_ > 1 ? std::launch::async | std::launch::deferred : std::launch::deferred;
    }

    void collectEdgeParts(std::uint32_t k, std::vector<PendingPart>& parts) const
    {
        const Side& side = sides_[k];
        auto [start, end] = segmentEnds(side);
        const bool startMouth = mouth(segmentCorners_[k].first);
        const bool endMouth = mouth(segmentCorners_[k].second);
        const bool prolonged = startMouth || endMouth;
        // A segment that ends in the sea is extended by its own length into it.
        if (startMouth)
            start = 2.0 * start - end;
        else if (endMouth)
            end = 2.0 * end - start;
        const Hex center = worldToHex(grid_.gridPoint(side.middle));
        const int reach = prolonged ? 3 : 2;
        const Box box = Box::around(start, end);
        for (int dr = -reach; dr <= reach; ++dr) {
            for (int dq = -reach; dq <= reach; ++dq) {
                const Hex raw = center + Hex{dq, dr};
                const Point p = hexToWorld(raw);
                // The three centre lines from raw stay in this box around its centre.
                if (box.meets({p.x - sqrt3, p.y}, {p.x + sqrt3, p.y + 1.5}))
                    collectCrossings(k, raw, p, start, end, box, prolonged, parts);
            }
        }
    }

    void collectCrossings(std::uint32_t k, Hex raw, Point p, Point start, Point end,
                          const Box& reach, bool prolonged, std::vector<PendingPart>& parts) const
    {
        for (Hex delta : forward) {
            const Hex next = raw + delta;
            const Point q = hexToWorld(next);
            // The tests are independent, so the cheap ones go first.
            if (!reach.meets(p, q) || !intersects(p, q, start, end))
                continue;
            const std::optional<Hex> from = grid_.canonical(raw);
            const std::optional<Hex> to = grid_.canonical(next);
            if (!from || !to)
                continue;
            // A prolonged segment may only separate land cells.
            if (prolonged && (isWater(grid_, *from) || isWater(grid_, *to)))
                continue;
            const Point line = q - p;
            const bool startLeft = cross(line, start - p) >= 0.0;
            const bool endLeft = cross(line, end - p) >= 0.0;
            parts.push_back({grid_.edgeKey(*from, *to), *from, *to,
                             {k, start - p, end - p, startLeft != endLeft}});
        }
    }

    // The candidate table is far larger than the cache: its slots for a batch of parts are
    // fetched together, then the parts are added in their order.
    void addPendingParts(std::span<const PendingPart> pending)
    {
        for (const PendingPart& part : pending)
            candidateIndex_.prefetch(part.key);
        for (const PendingPart& part : pending)
            addPart(part);
    }

    void addPart(const PendingPart& pending)
    {
        const Contribution& part = pending.part;
        const auto next = static_cast<std::uint32_t>(candidates_.size());
        const auto [slot, fresh] = candidateIndex_.insert(pending.key, next);
        if (fresh)
            candidates_.push_back({pending.from, pending.to});
        Candidate& candidate = candidates_[*slot];
        // Parts of one source edge arrive together, so only the last part can share its source.
        if (candidate.lastPart != noIndex && parts_[candidate.lastPart].source == part.source)
            return;
        const auto index = static_cast<std::uint32_t>(parts_.size());
        parts_.push_back(part);
        if (candidate.lastPart == noIndex)
            candidate.firstPart = index;
        else
            parts_[candidate.lastPart].next = index;
        candidate.lastPart = index;
    }

    // Whether a candidate becomes an edge needs only the parts and the corners, so that is
    // decided side by side; the edges are then appended in candidate order.
    void createEdges()
    {
        grid_.sourceRiverEdges_.assign(source_.rivers_.size(), {});
        grid_.rivers_.reserve(candidates_.size());
        grid_.riverSources_.reserve(candidates_.size());
        std::vector<std::uint8_t> separates(candidates_.size());
        forRowBands(static_cast<int>((candidates_.size() + partBatch - 1) / partBatch), [&](int first, int end) {
            std::vector<std::uint32_t> crossed;
            for (std::size_t batch = first; batch < static_cast<std::size_t>(end); ++batch)
                decideBatch(batch * partBatch, std::min(candidates_.size(), (batch + 1) * partBatch),
                            separates, crossed);
        }, threads_);
        std::vector<std::uint32_t> crossed;
        for (std::size_t c = 0; c < candidates_.size(); ++c) {
            if (!separates[c])
                continue;
            crossedParts(candidates_[c], crossed);
            appendEdge(candidates_[c], crossed);
        }
    }

    void decideBatch(std::size_t begin, std::size_t end, std::vector<std::uint8_t>& separates,
                     std::vector<std::uint32_t>& crossed) const
    {
        // The corner table is far larger than the cache: the corners that the tooth tests of a
        // batch look up are fetched together first.
        for (std::size_t c = begin; c < end; ++c)
            prefetchToothCorner(candidates_[c], crossed);
        for (std::size_t c = begin; c < end; ++c) {
            const Candidate& candidate = candidates_[c];
            crossedParts(candidate, crossed);
            const bool tooth =
                crossed.size() == 2 && toothOnly(candidate, parts_[crossed[0]], parts_[crossed[1]]);
            separates[c] = !crossed.empty() && !tooth;
        }
    }

    void crossedParts(const Candidate& candidate, std::vector<std::uint32_t>& crossed) const
    {
        crossed.clear();
        for (std::uint32_t i = candidate.firstPart; i != noIndex; i = parts_[i].next)
            if (parts_[i].crossed)
                crossed.push_back(i);
    }

    void prefetchToothCorner(const Candidate& candidate, std::vector<std::uint32_t>& crossed) const
    {
        crossedParts(candidate, crossed);
        if (crossed.size() != 2)
            return;
        if (const std::optional<Tooth> tooth = sharedCorner(parts_[crossed[0]], parts_[crossed[1]]))
            cornerIds_.prefetch(vertexKey(tooth->apex + hexToWorld(candidate.from)));
    }

    // Keys are unique since each candidate has its own; entered all at once, the large index
    // is written front to back.
    void indexEdges()
    {
        std::vector<std::pair<std::uint64_t, std::uint32_t>> keys;
        keys.reserve(grid_.rivers_.size());
        for (std::uint32_t i = 0; i < grid_.rivers_.size(); ++i)
            keys.emplace_back(grid_.edgeKey(grid_.rivers_[i].a, grid_.rivers_[i].b), i);
        grid_.riverIndex_.insertMany(std::move(keys));
    }

    // The corners and candidates are not needed once the edges exist.
    void releaseRiverGraph()
    {
        candidates_ = {};
        candidateIndex_ = {};
        parts_ = {};
        armPoints_ = {};
        armOffsets_ = {};
        wet_ = {};
        cornerIds_ = {};
    }

    void appendEdge(const Candidate& candidate, const std::vector<std::uint32_t>& crossed)
    {
        const auto target = static_cast<std::uint32_t>(grid_.rivers_.size());
        RiverEdge edge{candidate.from, candidate.to, 1, false, false};
        std::vector<std::uint32_t> sources;
        sources.reserve(crossed.size());
        for (std::uint32_t i : crossed) {
            const std::uint32_t k = parts_[i].source;
            const RiverEdge& river = source_.rivers_[k];
            edge.widthClass = std::max(edge.widthClass, river.widthClass);
            edge.cityCrossing = edge.cityCrossing || river.cityCrossing;
            grid_.sourceRiverEdges_[k].push_back(target);
            sources.push_back(k);
        }
        grid_.riverSources_.push_back(std::move(sources));
        grid_.rivers_.push_back(edge);
    }

    std::optional<Tooth> sharedCorner(const Contribution& u, const Contribution& v) const
    {
        if (sameVertex(u.start, v.start))
            return Tooth{u.start, u.end, v.end};
        if (sameVertex(u.start, v.end))
            return Tooth{u.start, u.end, v.start};
        if (sameVertex(u.end, v.start))
            return Tooth{u.end, u.start, v.end};
        if (sameVertex(u.end, v.end))
            return Tooth{u.end, u.start, v.start};
        return std::nullopt;
    }

    // Two crossings of one centre line cancel when they form a tooth that does not separate
    // the cells: a plain bend, or a corner whose further arms stay on the crossing's side.
    bool toothOnly(const Candidate& candidate, const Contribution& u, const Contribution& v) const
    {
        const std::optional<Tooth> tooth = sharedCorner(u, v);
        if (!tooth)
            return false;
        const Point origin = hexToWorld(candidate.from);
        const Point absolute = tooth->apex + origin;
        const std::span<const Point> corner = armsAt(absolute);
        if (corner.size() <= 2)
            return true;
        Point to = hexToWorld(candidate.to);
        to.x = beside(to.x, origin.x, gridPeriod_);
        const Point line = to - origin;
        const auto hit = [&](Point p, Point q) {
            const double den = cross(line, q - p);
            const double t = den == 0.0 ? 0.5 : cross(p, q - p) / den;
            return t * line;
        };
        const Point inside =
            midpoint(hit(tooth->apex, tooth->one), hit(tooth->apex, tooth->two)) - tooth->apex;
        const double angleOne = angle(tooth->one - tooth->apex);
        const double angleTwo = angle(tooth->two - tooth->apex);
        const double angleInside = angle(inside);
        const bool swap = ccw(angleOne, angleInside) > ccw(angleOne, angleTwo);
        const double low = swap ? angleTwo : angleOne;
        const double high = swap ? angleOne : angleTwo;
        for (const Point e : corner) {
            Point arm = e - absolute;
            arm.x = wrapDelta(arm.x, gridPeriod_);
            const double theta = angle(arm);
            if (std::min({ccw(theta, angleOne), ccw(theta, angleTwo), ccw(angleOne, theta),
                          ccw(angleTwo, theta)}) < 1e-6)
                continue;
            // An arm outside the crossing's sector that runs on is a river between the cells.
            if (ccw(low, theta) > ccw(low, high) && !deadEnd(absolute, e))
                return false;
        }
        return true;
    }

    // The river followed from apex through next ends inland within four corners.
    bool deadEnd(Point apex, Point next) const
    {
        std::uint64_t previousKey = vertexKey(apex);
        Point current = next;
        for (int step = 0; step < 4; ++step) {
            const std::uint64_t currentKey = vertexKey(current);
            const std::uint32_t id = cornerIds_.find(currentKey);
            if (id == noIndex)
                return true;
            const std::span<const Point> corner = arms(id);
            if (corner.size() == 1)
                return wet_[id] == 0;
            if (corner.size() != 2)
                return false;
            current = vertexKey(corner[0]) != previousKey ? corner[0] : corner[1];
            previousKey = currentKey;
        }
        return false;
    }

    // A source edge that crossed no centre line joins the nearest grid edge within reach. The
    // nearest edges only read the grid, so they are found side by side and then joined in order.
    void attachLoneEdges()
    {
        std::vector<std::uint32_t> lone;
        for (std::uint32_t n = 0; n < source_.rivers_.size(); ++n)
            if (grid_.sourceRiverEdges_[n].empty())
                lone.push_back(n);
        std::vector<std::uint32_t> nearest(lone.size());
        forRowBands(static_cast<int>(lone.size()), [&](int first, int end) {
            std::vector<Reach> reaches;
            for (int i = first; i < end; ++i) {
                reaches.clear();
                collectReaches(grid_.gridPoint(sides_[lone[i]].middle), reaches);
                nearest[i] = nearestEdge(reaches);
            }
        }, threads_);
        for (std::size_t i = 0; i < lone.size(); ++i)
            attach(lone[i], nearest[i]);
    }

    void attach(std::uint32_t n, std::uint32_t best)
    {
        if (best == noIndex)
            return;
        grid_.sourceRiverEdges_[n].push_back(best);
        grid_.riverSources_[best].push_back(n);
        grid_.rivers_[best].cityCrossing =
            grid_.rivers_[best].cityCrossing || source_.rivers_[n].cityCrossing;
    }

    // The cell pairs whose midpoints lie less than 2 from g, in the order of the search.
    void collectReaches(Point g, std::vector<Reach>& reaches) const
    {
        const Hex center = worldToHex(g);
        for (int dr = -2; dr <= 2; ++dr) {
            for (int dq = -2; dq <= 2; ++dq) {
                const Hex raw = center + Hex{dq, dr};
                const Point p = hexToWorld(raw);
                // The midpoints of the three edges from raw lie within 0.87 of its centre.
                if (std::abs(p.x - g.x) > 3.0 || std::abs(p.y - g.y) > 3.0)
                    continue;
                const std::optional<Hex> from = grid_.canonical(raw);
                if (!from)
                    continue;
                for (Hex delta : forward) {
                    const Hex next = raw + delta;
                    const Point offset = midpoint(p, hexToWorld(next)) - g;
                    // The exact length waits for a pair that may be near enough.
                    if (offset.x * offset.x + offset.y * offset.y > 4.0 * (1.0 + 1e-9))
                        continue;
                    const double distance = std::hypot(offset.x, offset.y);
                    const std::optional<Hex> to = grid_.canonical(next);
                    if (distance < 2.0 && to)
                        reaches.push_back({grid_.edgeKey(*from, *to), distance});
                }
            }
        }
    }

    // The nearest of the pairs that has a grid edge, the first of equally near ones, or none.
    std::uint32_t nearestEdge(std::span<const Reach> near) const
    {
        std::uint32_t best = noIndex;
        double bestDistance = 2.0;
        for (const Reach& reach : near) {
            if (reach.distance >= bestDistance)
                continue;
            if (const std::uint32_t* edge = grid_.riverIndex_.find(reach.key)) {
                best = *edge;
                bestDistance = reach.distance;
            }
        }
        return best;
    }

    // Each source edge's bridge goes to the nearest of its grid edges, across the date line too.
    // The nearest edges are found side by side; the bridges are then set in one pass.
    void transferBridges()
    {
        grid_.bridgeEdge_.assign(source_.rivers_.size(), noIndex);
        forRowBands(static_cast<int>(source_.rivers_.size()), [&](int first, int end) {
            for (int n = first; n < end; ++n)
                grid_.bridgeEdge_[n] = nearestTarget(static_cast<std::uint32_t>(n));
        }, threads_);
        for (std::uint32_t n = 0; n < source_.rivers_.size(); ++n)
            if (source_.rivers_[n].bridge && grid_.bridgeEdge_[n] != noIndex)
                grid_.rivers_[grid_.bridgeEdge_[n]].bridge = true;
    }

    // The first of the source edge's grid edges whose midpoint lies nearest, or none.
    std::uint32_t nearestTarget(std::uint32_t n) const
    {
        const Point g = grid_.gridPoint(sides_[n].middle);
        std::uint32_t best = noIndex;
        double nearest = 1e30;
        for (std::uint32_t target : grid_.sourceRiverEdges_[n]) {
            const RiverEdge& edge = grid_.rivers_[target];
            const Point p = hexToWorld(edge.a);
            Point q = hexToWorld(edge.b);
            q.x = beside(q.x, p.x, gridPeriod_);
            const Point m = midpoint(p, q);
            const double distance = std::hypot(wrapDelta(m.x - g.x, gridPeriod_), m.y - g.y);
            if (distance < nearest) {
                best = target;
                nearest = distance;
            }
        }
        return best;
    }

    const Map& source_;
    unsigned threads_;
    Map grid_;
    double sourcePeriod_ = 0.0;
    double gridPeriod_ = 0.0;
    std::int64_t periodQuantum_ = 0;

    std::vector<Side> sides_;
    VertexIds cornerIds_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> segmentCorners_;
    std::vector<std::uint32_t> armOffsets_;
    std::vector<Point> armPoints_;
    std::vector<std::uint8_t> wet_;

    std::vector<Candidate> candidates_;
    FlatHashMap<std::uint32_t> candidateIndex_;
    std::vector<Contribution> parts_;
};

Map Map::regularWorld(const Map& source, double ratio)
{
    return regularWorld(source, ratio, usableProcessors());
}

Map Map::regularWorld(const Map& source, double ratio, unsigned threads)
{
    return RegularWorldBuilder(source, ratio, threads).build();
}

const std::vector<std::uint32_t>& Map::sourceRiverEdges(std::size_t sourceEdge) const
{
    static const std::vector<std::uint32_t> none;
    return sourceEdge < sourceRiverEdges_.size() ? sourceRiverEdges_[sourceEdge] : none;
}

}  // namespace kelmar
