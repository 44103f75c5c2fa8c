#include "Map.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kelmar {

namespace {

constexpr std::string_view terrainIds[terrainCount] = {
    "plain", "forest", "hills", "mountain", "city", "water",
    "farmland", "wetland", "desert", "ice", "scrub"};

}  // namespace

std::string_view terrainId(Terrain terrain)
{
    const auto value = static_cast<std::int32_t>(terrain);
    if (value < 0 || value >= terrainCount)
        throw std::invalid_argument("Unbekannte Gelaendeart");
    return terrainIds[value];
}

std::uint8_t Map::pack(Tile tile)
{
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(tile.terrain) |
                                     (tile.road ? roadBit : 0) | (tile.bridge ? bridgeBit : 0));
}

void Map::throwOutside()
{
    throw std::out_of_range("Hexfeld ausserhalb der Karte");
}

std::vector<Hex> Map::adjacent(Hex h) const
{
    if (!contains(h))
        throw std::out_of_range("Hexfeld ausserhalb der Karte");
    std::vector<Hex> result;
    result.reserve(6);
    for (Hex n : neighbors(h)) {
        const std::optional<Hex> c = canonical(n);
        if (!c || *c == h)
            continue;
        bool seen = false;
        for (Hex existing : result)
            seen = seen || existing == *c;
        if (!seen)
            result.push_back(*c);
    }
    return result;
}

Point Map::worldExtent() const
{
    const double columns = offsetRows_ ? width_ - 1 + (height_ > 1 ? 0.5 : 0.0)
                                       : width_ - 1 + (height_ - 1) * 0.5;
    return {columns * sqrt3 + sqrt3, (height_ - 1) * 1.5 + 2.0};
}

Point Map::geography(Hex h) const
{
    if (!world_ || !contains(h))
        throw std::invalid_argument("Geokoordinaten nur fuer Weltkartenfelder");
    if (sourceWidth_ != 0) {
        const Point p = sourcePoint(hexToWorld(h));
        // The grid's last row may reach past the source's; its latitude stays a valid one.
        return {(p.x / sqrt3) * 360.0 / sourceWidth_ - 180.0,
                std::clamp(90.0 - (p.y / 1.5 + 0.5) * 180.0 / sourceHeight_, -90.0, 90.0)};
    }
    const int c = column(h);
    return {(c + 0.5 * (h.r % 2)) * 360.0 / width_ - 180.0,
            90.0 - (h.r + 0.5) * 180.0 / height_};
}

Hex Map::hexAtGeography(Point p) const
{
    if (!world_ || !std::isfinite(p.x) || !std::isfinite(p.y) || p.y < -90.0 || p.y > 90.0)
        throw std::invalid_argument("Ungueltige Geokoordinaten");
    double lambda = std::fmod(p.x + 180.0, 360.0);
    if (lambda < 0.0)
        lambda += 360.0;
    if (sourceWidth_ != 0) {
        const double x = sourceWidth_ * (sqrt3 * lambda) / 360.0;
        const double y = (sourceHeight_ * (90.0 - p.y) / 180.0 - 0.5) * 1.5;
        Hex h = worldToHex(gridPoint({x, y}));
        h.r = std::clamp(h.r, 0, height_ - 1);
        return *canonical(h);
    }
    const int row = std::clamp(static_cast<int>(height_ * (90.0 - p.y) / 180.0), 0, height_ - 1);
    const int c = static_cast<int>(std::round(width_ * lambda / 360.0 - 0.5 * (row % 2)));
    return *canonical(hexAt(c, row));
}

std::uint64_t Map::edgeKey(Hex a, Hex b) const
{
    const auto ia = static_cast<std::uint64_t>(index(a));
    const auto ib = static_cast<std::uint64_t>(index(b));
    return ia < ib ? (ia << 32) | ib : (ib << 32) | ia;
}

const RiverEdge* Map::riverEdge(Hex a, Hex b) const
{
    if (!contains(a) || !contains(b))
        return nullptr;
    const std::uint32_t* found = riverIndex_.find(edgeKey(a, b));
    return found ? &rivers_[*found] : nullptr;
}

RiverEdge* Map::riverEdgeMutable(Hex a, Hex b)
{
    return const_cast<RiverEdge*>(riverEdge(a, b));
}

bool Map::bridgeBetween(Hex a, Hex b) const
{
    const RiverEdge* edge = riverEdge(a, b);
    return edge && edge->bridge;
}

bool Map::riverCrossingOpen(Hex a, Hex b) const
{
    const RiverEdge* edge = riverEdge(a, b);
    return !edge || edge->bridge || edge->cityCrossing;
}

bool Map::setBridge(Hex a, Hex b, bool enabled)
{
    RiverEdge* edge = riverEdgeMutable(a, b);
    if (!edge)
        return false;
    if (enabled) {
        if (edge->bridge || at(a).terrain == Terrain::Water || at(b).terrain == Terrain::Water)
            return false;
    } else if (!edge->bridge) {
        return false;
    }
    edge->bridge = enabled;
    return true;
}

std::vector<bool> Map::bridges() const
{
    std::vector<bool> flags(rivers_.size());
    for (std::size_t i = 0; i < rivers_.size(); ++i)
        flags[i] = rivers_[i].bridge;
    return flags;
}

bool Map::restoreBridges(const std::vector<bool>& bridges)
{
    if (bridges.size() != rivers_.size())
        throw std::invalid_argument("Brueckenstand passt nicht zur Karte");
    bool changed = false;
    for (std::size_t i = 0; i < rivers_.size(); ++i) {
        changed = changed || rivers_[i].bridge != bridges[i];
        rivers_[i].bridge = bridges[i];
    }
    return changed;
}

const std::vector<std::uint32_t>& Map::riverSources(std::size_t edge) const
{
    static const std::vector<std::uint32_t> none;
    return edge < riverSources_.size() ? riverSources_[edge] : none;
}

bool Map::appendRiver(const RiverEdge& edge)
{
    const auto next = static_cast<std::uint32_t>(rivers_.size());
    if (!riverIndex_.insert(edgeKey(edge.a, edge.b), next).second)
        return false;
    rivers_.push_back(edge);
    return true;
}

void Map::syncSourceBridge(const Map& source, std::size_t river)
{
    if (river >= sourceRiverEdges_.size() || sourceRiverEdges_.size() != source.rivers().size())
        throw std::invalid_argument("Flussquelle passt nicht zum Spielraster");
    const std::uint32_t target = bridgeEdge_[river];
    if (target == noEdge)
        return;
    bool open = false;
    for (std::uint32_t i : riverSources_[target]) {
        const RiverEdge& edge = source.rivers()[i];
        if (bridgeEdge_[i] == target && source.bridgeBetween(edge.a, edge.b)) {
            open = true;
            break;
        }
    }
    rivers_[target].bridge = open;
}

}  // namespace kelmar
