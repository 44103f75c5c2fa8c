/*
 * Finds the connected regions of fields outside all territory and the one country, if any, that
 * encloses each. outsideComponents() cuts the rows into runs, unites touching runs, gathers the
 * bordering owners per set and then passes each set to a visitor; fillEnclosed() uses it to give
 * enclosed regions to their country. holes() answers the same question with a flood fill over
 * single fields and changes nothing. In both, a region that reaches beyond the map or borders two
 * countries counts as open.
 */
#include "CountryGridRegions.h"

#include <algorithm>
#include <numeric>

namespace kelmar::countrygrid {

namespace {

// Has the marine bit set, so it equals neither noOwner nor the value of a land cell.
constexpr std::uint16_t conflict = 0xffff;

// A stretch of territory cells of one owner.
struct Owned {
    std::int32_t start = 0;
    // Exclusive, as in Run: the stretch covers [start, end).
    std::int32_t end = 0;
    std::uint16_t owner = 0;
};

// Items of one row (runs or owned stretches), sorted and disjoint, with the
// items of row y at first[y] .. first[y + 1].
template <typename Item>
struct RowTable {
    std::vector<Item> items;
    // Holds one entry more than there are rows, the total item count, so that row() works for the
    // last row too.
    std::vector<std::uint32_t> first;

    std::span<const Item> row(int y) const
    {
        return {items.data() + first[y], items.data() + first[y + 1]};
    }
};

struct Regions {
    RowTable<Run> runs;
    RowTable<Owned> owned;
};

// Runs and owned stretches together cover each row without gaps. A run goes on across differing
// values as long as they are outside territory, while an owned stretch also ends where the owner
// changes. The row 5 5 - - 7 7 7 - gives owned [0, 2) and [4, 7), and runs [2, 4) and [7, 8).
Regions scanRows(const std::vector<std::uint16_t>& cells, int width, int height)
{
    Regions regions;
    regions.runs.first.reserve(static_cast<std::size_t>(height) + 1);
    regions.owned.first.reserve(static_cast<std::size_t>(height) + 1);
    for (int y = 0; y < height; ++y) {
        regions.runs.first.push_back(static_cast<std::uint32_t>(regions.runs.items.size()));
        regions.owned.first.push_back(static_cast<std::uint32_t>(regions.owned.items.size()));
        const std::uint16_t* row = cells.data() + static_cast<std::size_t>(y) * width;
        for (int c = 0; c < width;) {
            const std::uint16_t value = row[c];
            int e = c + 1;
            if (inTerritory(value)) {
                while (e < width && row[e] == value)
                    ++e;
                regions.owned.items.push_back({c, e, value});
            } else {
                while (e < width && !inTerritory(row[e]))
                    ++e;
                regions.runs.items.push_back({y, c, e});
            }
            c = e;
        }
    }
    // The closing entries that bound the last row.
    regions.runs.first.push_back(static_cast<std::uint32_t>(regions.runs.items.size()));
    regions.owned.first.push_back(static_cast<std::uint32_t>(regions.owned.items.size()));
    return regions;
}

// Calls each(index within the row) for every item overlapping [lo, hi).
template <typename Item, typename Each>
void forOverlapping(std::span<const Item> row, int lo, int hi, Each&& each)
{
    // Sorted, disjoint items have rising ends, so a binary search finds the first one ending after
    // lo. For [2, 5) over items [0, 2) and [4, 7), the first is skipped, as its end is exclusive,
    // and the second is reported.
    auto it = std::upper_bound(row.begin(), row.end(), lo,
                               [](int column, const Item& item) { return column < item.end; });
    for (; it != row.end() && it->start < hi; ++it)
        each(static_cast<std::size_t>(it - row.begin()));
}

// The interval [lo, hi) as seen on the map: itself, and on a wrapping map also
// shifted by one period either way where that still meets the map.
template <typename Each>
void forShifts(const Map& map, int lo, int hi, Each&& each)
{
    // With width 100, [-1, 5) is also tried as [99, 105) and so reaches column 99; [98, 101) is
    // also tried as [-2, 1) and reaches column 0. An item may be reported twice, so callers must
    // tolerate repeats, as unite() and border() do.
    const int width = map.width();
    each(lo, hi);
    if (!map.wraps())
        return;
    if (hi - width > 0)
        each(lo - width, hi - width);
    if (lo + width < width)
        each(lo + width, hi + width);
}

// Columns of row y +- 1 that touch the run: odd rows sit half a field to the right.
std::pair<int, int> verticalNeighbours(const Run& run)
{
    // A run [3, 6) touches columns [2, 6) in an even row and [3, 7) in an odd one. The result may
    // stick out of the map by one column.
    return run.row % 2 == 0 ? std::pair{run.start - 1, run.end} : std::pair{run.start, run.end + 1};
}

class UnionFind {
public:
    explicit UnionFind(std::size_t count) : parent_(count)
    {
        std::iota(parent_.begin(), parent_.end(), 0u);
    }

    std::uint32_t find(std::uint32_t x)
    {
        while (parent_[x] != x) {
            // Path halving: each step points a node at its grandparent, which keeps later searches
            // short.
            parent_[x] = parent_[parent_[x]];
            x = parent_[x];
        }
        return x;
    }

    // The root of every set stays its smallest member.
    void unite(std::uint32_t a, std::uint32_t b)
    {
        // Only roots may be relinked; setting the parent of an inner member would tear it from its
        // set.
        a = find(a);
        b = find(b);
        if (a < b)
            parent_[b] = a;
        else if (b < a)
            parent_[a] = b;
    }

private:
    std::vector<std::uint32_t> parent_;
};

void linkRuns(const Map& map, const RowTable<Run>& runs, UnionFind& sets)
{
    const int width = map.width();
    // Looking at the row below is enough, since touching is mutual. Runs within a row are
    // separated by territory, so only the seam can join two of them.
    for (int y = 0; y < map.height(); ++y) {
        const std::span<const Run> row = runs.row(y);
        const std::uint32_t base = runs.first[y];
        // Across the seam the last run of a row continues in its first.
        if (map.wraps() && row.size() >= 2 && row.front().start == 0 && row.back().end == width)
            sets.unite(base, base + static_cast<std::uint32_t>(row.size() - 1));
        if (y + 1 == map.height())
            continue;
        const std::span<const Run> next = runs.row(y + 1);
        const std::uint32_t nextBase = runs.first[y + 1];
        for (std::size_t k = 0; k < row.size(); ++k) {
            const auto [lo, hi] = verticalNeighbours(row[k]);
            forShifts(map, lo, hi, [&](int a, int b) {
                forOverlapping(next, a, b, [&](std::size_t j) {
                    sets.unite(base + static_cast<std::uint32_t>(k),
                               nextBase + static_cast<std::uint32_t>(j));
                });
            });
        }
    }
}

// The single country bordering each set, noOwner for none, or conflict.
class NeighbourSlots {
public:
    explicit NeighbourSlots(std::size_t count) : slots_(count, CountryGrid::noOwner) {}

    bool conflicted(std::uint32_t root) const { return slots_[root] == conflict; }
    void offMap(std::uint32_t root) { slots_[root] = conflict; }

    void border(std::uint32_t root, std::uint16_t owner)
    {
        // A slot moves from noOwner to one owner to conflict and never back, because no owner
        // value equals conflict.
        std::uint16_t& slot = slots_[root];
        if (slot == CountryGrid::noOwner)
            slot = owner;
        else if (slot != owner)
            slot = conflict;
    }

    std::uint16_t owner(std::uint32_t root) const
    {
        // No neighbour and several neighbours look the same to the visitor: noOwner, not enclosed.
        return slots_[root] == conflict ? CountryGrid::noOwner : slots_[root];
    }

private:
    std::vector<std::uint16_t> slots_;
};

void examineSides(const Map& map, const std::vector<std::uint16_t>& cells, const Run& run,
                  std::uint32_t root, NeighbourSlots& slots)
{
    const int width = map.width();
    for (int column : {run.start - 1, run.end}) {
        if (column < 0 || column >= width) {
            if (!map.wraps()) {
                slots.offMap(root);
                return;
            }
            // Column -1 becomes width - 1 and column width becomes 0. If the run continues across
            // the seam, the cell found there is outside territory and adds no owner.
            column = (column + width) % width;
        }
        const std::uint16_t value = cells[static_cast<std::size_t>(run.row) * width + column];
        if (inTerritory(value))
            slots.border(root, value);
    }
}

void examineRow(const Map& map, const RowTable<Owned>& owned, const Run& run, int y,
                std::uint32_t root, NeighbourSlots& slots)
{
    const auto [lo, hi] = verticalNeighbours(run);
    // The top and bottom edges are open even on a wrapping map. Without wrapping, a run at column
    // 0 of an even row has lo = -1, a missing diagonal neighbour, and is open as well.
    if (y < 0 || y >= map.height() || (!map.wraps() && (lo < 0 || hi > map.width()))) {
        slots.offMap(root);
        return;
    }
    const std::span<const Owned> row = owned.row(y);
    forShifts(map, lo, hi, [&](int a, int b) {
        forOverlapping(row, a, b, [&](std::size_t j) { slots.border(root, row[j].owner); });
    });
}

}  // namespace

// The runs given to visit lie in a local vector, so a visitor that needs them later must copy
// them.
void outsideComponents(const Map& map, const std::vector<std::uint16_t>& cells,
                       const RegionVisitor& visit)
{
    const Regions regions = scanRows(cells, map.width(), map.height());
    const std::vector<Run>& runs = regions.runs.items;
    UnionFind sets(runs.size());
    linkRuns(map, regions.runs, sets);

    // All linking must be done by now: slots are kept per root, and a later union would leave a
    // set's borders spread over two slots.
    std::vector<std::uint32_t> roots(runs.size());
    NeighbourSlots slots(runs.size());
    for (std::uint32_t k = 0; k < runs.size(); ++k) {
        const std::uint32_t root = roots[k] = sets.find(k);
        if (slots.conflicted(root))
            continue;
        examineSides(map, cells, runs[k], root, slots);
        examineRow(map, regions.owned, runs[k], runs[k].row - 1, root, slots);
        examineRow(map, regions.owned, runs[k], runs[k].row + 1, root, slots);
    }

    // Counting sort by root keeps each set's runs in row-major order.
    std::vector<std::uint32_t> offset(runs.size() + 1, 0);
    // Counts go one place up, so that after the sum the runs of a root lie at offset[root] to
    // offset[root + 1]. Roots 0, 1, 0 give offsets 0, 2, 3, 3 and the run order 0, 2, 1.
    for (std::uint32_t root : roots)
        ++offset[root + 1];
    std::partial_sum(offset.begin(), offset.end(), offset.begin());
    std::vector<Run> sorted(runs.size());
    std::vector<std::uint32_t> next(offset.begin(), offset.end() - 1);
    for (std::uint32_t k = 0; k < runs.size(); ++k)
        sorted[next[roots[k]]++] = runs[k];
    // Numbers that are not roots have an empty range and are skipped.
    for (std::uint32_t root = 0; root < runs.size(); ++root)
        if (offset[root + 1] > offset[root])
            visit({sorted.data() + offset[root], sorted.data() + offset[root + 1]},
                  slots.owner(root));
}

}  // namespace kelmar::countrygrid

namespace kelmar {

using countrygrid::adjacentCells;
using countrygrid::inTerritory;
using countrygrid::Run;

void CountryGrid::fillEnclosed(const Map& map)
{
    // Runs are copied here and written after the visits, so cells_ stays unchanged while
    // outsideComponents() refers to it.
    std::vector<std::pair<Run, std::uint16_t>> enclosed;
    countrygrid::outsideComponents(map, cells_, [&](std::span<const Run> runs, std::uint16_t owner) {
        std::uint32_t fields = 0;
        for (const Run& run : runs)
            fields += static_cast<std::uint32_t>(run.end - run.start);
        if (owner == noOwner) {
            ++statistics_.openComponents;
            statistics_.openFields += fields;
            return;
        }
        ++statistics_.enclosedComponents;
        statistics_.enclosedFields += fields;
        for (const Run& run : runs)
            enclosed.emplace_back(run, owner);
    });
    // The whole run takes the owner's land value, whatever its cells held before.
    for (const auto& [run, owner] : enclosed) {
        const auto rowStart = cells_.begin() + static_cast<std::ptrdiff_t>(run.row) * width_;
        std::fill(rowStart + run.start, rowStart + run.end, owner);
    }
}

std::vector<CountryGrid::Hole> CountryGrid::holes(const Map& map) const
{
    std::vector<Hole> result;
    if (empty() || !matches(map))
        return result;
    std::vector<std::uint8_t> seen(cells_.size(), 0);
    std::vector<std::int64_t> stack;
    for (std::size_t start = 0; start < cells_.size(); ++start) {
        if (inTerritory(cells_[start]) || seen[start])
            continue;
        // Fields are marked when pushed, not when popped, so none enters the stack twice or is
        // counted twice.
        seen[start] = 1;
        stack.assign(1, static_cast<std::int64_t>(start));
        unsigned fields = 0;
        bool open = false;
        std::uint16_t country = noOwner;
        // The fill goes on even after the region proves open; stopping early would leave unseen
        // fields that a later start could take for a region of their own.
        while (!stack.empty()) {
            const std::int64_t index = stack.back();
            stack.pop_back();
            ++fields;
            for (std::int64_t n : adjacentCells(map, static_cast<int>(index % width_),
                                                static_cast<int>(index / width_))) {
                if (n < 0) {
                    open = true;
                } else if (inTerritory(cells_[n])) {
                    // Compare before country is overwritten below. Once open is set it stays set,
                    // so keeping just the last owner seen is enough.
                    open = open || (country != noOwner && country != cells_[n]);
                    country = cells_[n];
                } else if (!seen[n]) {
                    seen[n] = 1;
                    stack.push_back(n);
                }
            }
        }
        if (!open && country != noOwner) {
            // The scan runs in row-major order, so start is the region's first field. With width
            // 100, index 507 is row 5, column 7, which gives the hex (7 - 2, 5) = (5, 5).
            const int row = static_cast<int>(start / width_);
            const int column = static_cast<int>(start % width_);
            result.push_back({country, {column - row / 2, row}, fields});
        }
    }
    return result;
}

}  // namespace kelmar
