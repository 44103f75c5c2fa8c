#pragma once

#include "FlatHashMap.h"
#include "Hex.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmar {

// The numeric value is packed into the tile byte, so the order is fixed.
enum class Terrain : std::int32_t {
    Plain = 0,
    Forest = 1,
    Hills = 2,
    Mountain = 3,
    City = 4,
    Water = 5,
    Farmland = 6,
    Wetland = 7,
    Desert = 8,
    Ice = 9,
    Scrub = 10,
};

inline constexpr int terrainCount = 11;

std::string_view terrainId(Terrain terrain);

struct Tile {
    Terrain terrain = Terrain::Plain;
    bool road = false;
    bool bridge = false;
};

struct RiverEdge {
    Hex a;
    Hex b;
    std::uint8_t widthClass = 1;
    bool bridge = false;
    bool cityCrossing = false;
};

class MapReader;
class RegularWorldBuilder;

class Map {
public:
    static constexpr int maxDimension = 8192;
    static constexpr long long maxCells = 32000000;
    static constexpr std::uint32_t noEdge = 0xffffffffu;

    Map() = default;
    Map(Map&&) noexcept = default;
    Map& operator=(Map&&) noexcept = default;
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::string_view name() const { return name_; }
    bool offsetRows() const { return offsetRows_; }
    bool wraps() const { return wrapHorizontal_; }
    bool isWorld() const { return world_; }
    bool hasRoads() const { return hasRoads_; }

    Hex hexAt(int column, int row) const { return offsetRows_ ? Hex{column - row / 2, row} : Hex{column, row}; }
    int column(Hex h) const { return offsetRows_ ? h.q + h.r / 2 : h.q; }
    bool contains(Hex h) const
    {
        if (h.r < 0 || h.r >= height_)
            return false;
        // 64-bit, since files may name any 32-bit q.
        const long long c = offsetRows_ ? static_cast<long long>(h.q) + h.r / 2 : h.q;
        return c >= 0 && c < width_;
    }
    // Inline, since the rasters ask for every pixel.
    std::optional<Hex> canonical(Hex h) const
    {
        if (h.r < 0 || h.r >= height_)
            return std::nullopt;
        if (wrapHorizontal_) {
            const int a = offsetRows_ ? h.r / 2 : 0;
            // 64-bit so that q near the int limits cannot overflow.
            const long long c = static_cast<long long>(h.q) + a;
            if (c >= 0 && c < width_)
                return h;
            // One period off, as a view a little wider than the world shows, needs no division.
            const long long wrapped = c < 0 && c >= -width_     ? c + width_
                                      : c >= width_ && c < 2LL * width_ ? c - width_
                                                                         : ((c % width_) + width_) % width_;
            return Hex{static_cast<std::int32_t>(wrapped - a), h.r};
        }
        if (contains(h))
            return h;
        return std::nullopt;
    }
    std::vector<Hex> adjacent(Hex h) const;
    double period() const { return width_ * sqrt3; }
    Point worldExtent() const;
    Point geography(Hex h) const;
    Hex hexAtGeography(Point p) const;
    Tile at(Hex h) const
    {
        if (!contains(h))
            throwOutside();
        const std::uint8_t byte = tiles_[index(h)];
        return {static_cast<Terrain>(byte & terrainBits), (byte & roadBit) != 0, (byte & bridgeBit) != 0};
    }

    // Stands for a hex off the map in terrainsOf.
    static constexpr std::uint8_t offMap = 0xff;
    // The terrain of the canonical cell of each of count hexes, as a number, or offMap: the
    // lookups of a raster row, worked out together.
    void terrainsOf(const Hex* hexes, int count, std::uint8_t* terrains) const;

    const std::vector<RiverEdge>& rivers() const { return rivers_; }
    const RiverEdge* riverEdge(Hex a, Hex b) const;
    bool riverBetween(Hex a, Hex b) const { return riverEdge(a, b) != nullptr; }
    bool bridgeBetween(Hex a, Hex b) const;
    bool riverCrossingOpen(Hex a, Hex b) const;
    bool setBridge(Hex a, Hex b, bool enabled);
    // The bridge flag of every river edge in edge order, as restoreBridges takes it back;
    // restoreBridges tells whether any flag changed.
    std::vector<bool> bridges() const;
    bool restoreBridges(const std::vector<bool>& bridges);
    const std::vector<std::uint32_t>& riverSources(std::size_t edge) const;
    // The inverse of riverSources: the grid edges derived from a source edge.
    const std::vector<std::uint32_t>& sourceRiverEdges(std::size_t sourceEdge) const;
    std::uint64_t edgeKey(Hex a, Hex b) const;

    Point sourcePoint(Point p) const { return {p.x * sourceScaleX_, p.y * sourceScaleY_}; }
    Point gridPoint(Point p) const { return {p.x / sourceScaleX_, p.y / sourceScaleY_}; }
    void syncSourceBridge(const Map& source, std::size_t river);

    static Map load(std::istream& in);
    static Map load(const std::filesystem::path& path);
    static Map regularWorld(const Map& source, double ratio);
    // The same on at most the given number of threads; the result does not depend on it.
    static Map regularWorld(const Map& source, double ratio, unsigned threads);

private:
    friend class MapReader;
    friend class RegularWorldBuilder;

    static constexpr std::uint8_t terrainBits = 0x0f;
    static constexpr std::uint8_t roadBit = 0x10;
    static constexpr std::uint8_t bridgeBit = 0x20;

    static std::uint8_t pack(Tile tile);
    [[noreturn]] static void throwOutside();
    std::size_t index(Hex h) const { return static_cast<std::size_t>(h.r) * width_ + column(h); }
    // Appends an edge between two cells already known to be distinct neighbours on the map;
    // returns false when the pair already has an edge.
    bool appendRiver(const RiverEdge& edge);
    RiverEdge* riverEdgeMutable(Hex a, Hex b);

    int width_ = 0;
    int height_ = 0;
    std::string name_;
    bool offsetRows_ = false;
    bool wrapHorizontal_ = false;
    bool world_ = false;
    bool hasRoads_ = false;
    std::vector<std::uint8_t> tiles_;
    std::vector<RiverEdge> rivers_;
    FlatHashMap<std::uint32_t> riverIndex_;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    double sourceScaleX_ = 1.0;
    double sourceScaleY_ = 1.0;
    std::vector<std::vector<std::uint32_t>> sourceRiverEdges_;
    std::vector<std::vector<std::uint32_t>> riverSources_;
    std::vector<std::uint32_t> bridgeEdge_;
};

}  // namespace kelmar
