// The map reader on arbitrary bytes: a map or a standard exception.

#include "FuzzSupport.h"

#include <algorithm>
#include <istream>
#include <streambuf>

namespace {

using namespace kelmar;

// Reads the fuzzer's bytes in place instead of copying them into a string stream.
struct ByteBuffer : std::streambuf {
    ByteBuffer(const std::uint8_t* data, std::size_t size)
    {
        char* begin = const_cast<char*>(reinterpret_cast<const char*>(data));
        setg(begin, begin, begin + size);
    }
};

void check(const Map& map)
{
    using fuzz::require;
    require(map.width() >= 1 && map.width() <= Map::maxDimension, "width");
    require(map.height() >= 1 && map.height() <= Map::maxDimension, "height");
    require(static_cast<long long>(map.width()) * map.height() <= Map::maxCells, "cell count");
    require(!map.name().empty() && map.name().size() <= 100, "name");
    require(!map.wraps() || map.offsetRows(), "wrap without odd-r");
    require(!map.isWorld() || map.wraps(), "world without wrap");
    // Every tile of a small map, the first rows of a big one.
    const int rows = std::min(map.height(), std::max(1, 65536 / map.width()));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < map.width(); ++column) {
            const Tile tile = map.at(map.hexAt(column, row));
            require(static_cast<int>(tile.terrain) < terrainCount, "terrain value");
            require(!tile.bridge || tile.road, "cell bridge without road");
        }
    for (const RiverEdge& edge : map.rivers()) {
        require(map.contains(edge.a) && map.contains(edge.b), "edge off the map");
        const std::vector<Hex> next = map.adjacent(edge.a);
        require(std::find(next.begin(), next.end(), edge.b) != next.end(), "edge not adjacent");
        require(edge.widthClass >= 1 && edge.widthClass <= 3, "width class");
        require(map.riverEdge(edge.b, edge.a) == &edge, "edge not in the index");
        const Tile a = map.at(edge.a);
        const Tile b = map.at(edge.b);
        require(!edge.bridge || (a.terrain != Terrain::Water && b.terrain != Terrain::Water),
                "bridge at water");
        require(edge.cityCrossing == (a.terrain == Terrain::City && b.terrain == Terrain::City),
                "city crossing");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::loadOrRefuse([&] {
        ByteBuffer buffer(data, size);
        std::istream in(&buffer);
        check(Map::load(in));
    });
    return 0;
}
