#include "Map.h"
#include "InputFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <istream>
#include <optional>
#include <stdexcept>

namespace kelmar {

namespace {

using nlohmann::json;

constexpr long long integerLimit = 100000;
constexpr std::string_view terrainLetters = "pfhmcwasdib";
constexpr std::string_view riverLetters = "abcdefgh";
constexpr std::string_view widthLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+,-.";

[[noreturn]] void fail(const char* message)
{
    throw std::runtime_error(message);
}

int integer(const json& value)
{
    long long number = 0;
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(integerLimit))
            fail("Ganzzahl im gueltigen Bereich erwartet");
        number = static_cast<long long>(u);
    } else if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    } else {
        fail("Ganzzahl im gueltigen Bereich erwartet");
    }
    if (number < -integerLimit || number > integerLimit)
        fail("Ganzzahl im gueltigen Bereich erwartet");
    return static_cast<int>(number);
}

Terrain readTerrain(const std::string& id)
{
    for (int value = 0; value < terrainCount; ++value)
        if (terrainId(static_cast<Terrain>(value)) == id)
            return static_cast<Terrain>(value);
    throw std::runtime_error("Unbekanntes Gelaende: " + id);
}

// Code value of every byte, or -1 for a byte outside the alphabet.
struct Alphabet {
    std::array<signed char, 256> codes{};

    explicit constexpr Alphabet(std::string_view letters)
    {
        codes.fill(-1);
        for (std::size_t i = 0; i < letters.size(); ++i)
            codes[static_cast<unsigned char>(letters[i])] = static_cast<signed char>(i);
    }
};

constexpr Alphabet terrainAlphabet(terrainLetters);
constexpr Alphabet riverAlphabet(riverLetters);
constexpr Alphabet widthAlphabet(widthLetters);

// Reads the decimal run length at p; 0 when there are no digits or the value exceeds limit.
inline int runLength(const char*& p, const char* end, int limit)
{
    int value = 0;
    const char* start = p;
    while (p != end && static_cast<unsigned>(*p - '0') < 10) {
        value = value * 10 + (*p - '0');
        ++p;
        if (value > limit)
            return 0;
    }
    return p == start ? 0 : value;
}

template <typename Visit>
void decodeRuns(std::string_view row, const Alphabet& alphabet, int width, Visit&& visit)
{
    int column = 0;
    const char* p = row.data();
    const char* const end = p + row.size();
    while (p != end) {
        const int code = alphabet.codes[static_cast<unsigned char>(*p)];
        if (code < 0)
            fail("Unbekannter RLE-Code");
        ++p;
        const int count = runLength(p, end, width - column);
        if (count < 1)
            fail("Ungueltige RLE-Laenge");
        visit(column, count, code);
        column += count;
    }
    if (column != width)
        fail("RLE-Reihe muss genau width Felder abdecken");
}

// Number of edges a set of river rows asks for, without validating anything: it only sizes
// the river tables, so that the checks still run in file order.
std::size_t countRowEdges(const json& rows)
{
    std::size_t edges = 0;
    for (const json& row : rows) {
        if (!row.is_string())
            continue;
        const std::string& text = row.get_ref<const std::string&>();
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p != end) {
            const int code = riverAlphabet.codes[static_cast<unsigned char>(*p++)];
            unsigned count = 0;
            const auto [next, error] = std::from_chars(p, end, count);
            if (code > 0 && error == std::errc{})
                edges += static_cast<std::size_t>(std::popcount(static_cast<unsigned>(code))) * count;
            p = next == p ? p + (p != end) : next;
        }
    }
    return edges;
}

std::string readAll(std::istream& in)
{
    std::string text;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    return text;
}

Hex readHex(const json& cell)
{
    const int q = integer(cell.at("q"));
    const int r = integer(cell.at("r"));
    return {q, r};
}

// The three directions through which row strings describe every edge once:
// east, south-east, south-west.
constexpr std::array<Hex, 3> rowDirections = {{{1, 0}, {0, 1}, {-1, 1}}};

}  // namespace

class MapReader {
public:
    explicit MapReader(const json& doc) : doc_(doc) {}

    Map read()
    {
        readHeader();
        readTerrainCells();
        readRiverEdges();
        readRiverRows();
        readWidthRows();
        readBridgeRows();
        return std::move(map_);
    }

private:
    void readHeader()
    {
        schema_ = integer(doc_.at("schema_version"));
        if (schema_ < 1 || schema_ > 3)
            fail("Nicht unterstuetzte Karten-Schemaversion (erwartet: 1 bis 3)");
        const int width = integer(doc_.at("width"));
        const int height = integer(doc_.at("height"));
        if (width < 1 || width > Map::maxDimension || height < 1 || height > Map::maxDimension ||
            static_cast<long long>(width) * height > Map::maxCells)
            fail("Karte zu gross: maximal 8192 je Achse und 32 Millionen Felder");
        map_.width_ = width;
        map_.height_ = height;
        const auto& name = doc_.at("name").get_ref<const std::string&>();
        if (name.empty() || name.size() > 100)
            fail("Kartenname muss 1 bis 100 Zeichen enthalten");
        map_.name_ = name;
        const std::string layout = optional<std::string>("layout", "axial");
        if (layout == "odd-r")
            map_.offsetRows_ = true;
        else if (layout != "axial")
            fail("Unbekanntes Kartenlayout");
        map_.wrapHorizontal_ = optional<bool>("wrap_horizontal", false);
        if (map_.wrapHorizontal_ && !map_.offsetRows_)
            fail("Horizontaler Uebergang benoetigt odd-r-Layout");
        const std::string kind = optional<std::string>("kind", "operational");
        if (kind == "world")
            map_.world_ = true;
        else if (kind != "operational")
            fail("Unbekannter Kartentyp");
        if (map_.world_ && !map_.wrapHorizontal_)
            fail("Weltkarte benoetigt horizontalen Uebergang");
    }

    template <typename T>
    T optional(const char* key, T fallback) const
    {
        const auto found = doc_.find(key);
        return found == doc_.end() ? fallback : found->template get<T>();
    }

    void readTerrainCells()
    {
        const std::size_t cells = static_cast<std::size_t>(map_.width_) * map_.height_;
        if (schema_ == 1) {
            readTiles(cells);
            return;
        }
        const bool compact = map_.world_ && !doc_.contains("tiles");
        if (schema_ == 3 && !compact)
            fail("Schema 3 erwartet eine kompakte Weltkarte");
        if (schema_ == 2 && !compact)
            fail("Schema 2 erwartet eine Land-Meer-Weltkarte ohne tiles");
        const json& rows = doc_.at("terrain_rows");
        if (!rows.is_array() || rows.size() != static_cast<std::size_t>(map_.height_))
            fail(schema_ == 3 ? "Ungueltige Anzahl Gelaendereihen"
                              : "terrain_rows muss genau height Reihen enthalten");
        map_.tiles_.reserve(cells);
        for (const json& row : rows) {
            if (schema_ == 3)
                readTerrainRow(row.get_ref<const std::string&>());
            else
                readLandSeaRow(row);
        }
    }

    void readTerrainRow(std::string_view row)
    {
        decodeRuns(row, terrainAlphabet, map_.width_, [&](int, int count, int code) {
            map_.tiles_.insert(map_.tiles_.end(), count, Map::pack({static_cast<Terrain>(code)}));
        });
    }

    void readLandSeaRow(const json& row)
    {
        if (!row.is_array() || row.empty())
            fail("Leere oder ungueltige RLE-Reihe");
        int covered = 0;
        for (std::size_t k = 0; k < row.size(); ++k) {
            const int length = integer(row[k]);
            if (length < 0 || (length == 0 && k != 0) || length > map_.width_ - covered)
                fail("Ungueltige RLE-Laenge");
            const Terrain terrain = k % 2 == 0 ? Terrain::Water : Terrain::Plain;
            map_.tiles_.insert(map_.tiles_.end(), length, Map::pack({terrain}));
            covered += length;
        }
        if (covered != map_.width_)
            fail("RLE-Reihe muss genau width Felder abdecken");
    }

    void readTiles(std::size_t cells)
    {
        if (doc_.contains("terrain_rows"))
            fail("terrain_rows benoetigt Schema 2");
        const json& tiles = doc_.at("tiles");
        if (!tiles.is_array() || tiles.size() != cells)
            fail("Fuer jedes Hexfeld muss genau ein Eintrag in tiles existieren");
        map_.tiles_.assign(cells, 0);
        std::vector<bool> seen(cells, false);
        for (const json& tile : tiles) {
            const Hex h = readHex(tile);
            if (!map_.contains(h))
                fail("Ungueltige Hexkoordinate in tiles");
            const std::size_t index = map_.index(h);
            if (seen[index])
                fail("Doppeltes Hexfeld in tiles");
            seen[index] = true;
            Tile value;
            value.terrain = readTerrain(tile.at("terrain").get_ref<const std::string&>());
            value.road = optionalIn<bool>(tile, "road", false);
            value.bridge = optionalIn<bool>(tile, "bridge", false);
            if (value.bridge && !value.road)
                fail("Eine Bruecke benoetigt eine Strasse");
            map_.hasRoads_ = map_.hasRoads_ || value.road;
            map_.tiles_[index] = Map::pack(value);
        }
    }

    template <typename T>
    static T optionalIn(const json& object, const char* key, T fallback)
    {
        const auto found = object.find(key);
        return found == object.end() ? fallback : found->template get<T>();
    }

    void readRiverEdges()
    {
        const json& edges = doc_.at("river_edges");
        if (!edges.is_array())
            fail("river_edges muss ein Array sein");
        for (const json& entry : edges) {
            RiverEdge edge;
            edge.a = readHex(entry.at("a"));
            edge.b = readHex(entry.at("b"));
            const auto widthClass = entry.find("width_class");
            const int width = widthClass == entry.end() ? 1 : integer(*widthClass);
            edge.bridge = optionalIn<bool>(entry, "bridge", false);
            addRiver(edge, width);
        }
    }

    void addRiver(RiverEdge edge, int widthClass)
    {
        if (!map_.contains(edge.a) || !map_.contains(edge.b))
            fail("Flusskante ausserhalb der Karte");
        if (!isAdjacent(edge.a, edge.b))
            fail("Flusskante muss benachbarte Felder verbinden");
        if (widthClass < 1 || widthClass > 3)
            fail("Flussbreite muss Klasse 1 bis 3 sein");
        if (edge.bridge && (isWater(edge.a) || isWater(edge.b)))
            fail("Kantenbruecke benoetigt zwei Landfelder");
        edge.widthClass = static_cast<std::uint8_t>(widthClass);
        edge.cityCrossing = bothCities(edge);
        if (!map_.appendRiver(edge))
            fail("Doppelte Flusskante");
    }

    // Same answer as searching adjacent(a) for b, without building the list.
    bool isAdjacent(Hex a, Hex b) const
    {
        if (a == b)
            return false;
        for (Hex n : neighbors(a))
            if (map_.canonical(n) == b)
                return true;
        return false;
    }

    bool isWater(Hex h) const { return map_.at(h).terrain == Terrain::Water; }

    // Terrain is complete before any edge is read, so the crossing flag is set as edges arrive.
    bool bothCities(const RiverEdge& edge) const
    {
        return map_.at(edge.a).terrain == Terrain::City && map_.at(edge.b).terrain == Terrain::City;
    }

    // The row strings of one river key, or null when the key is absent.
    const json* rowStrings(const char* key, const char* schemaMessage, const char* countMessage) const
    {
        const auto found = doc_.find(key);
        if (found == doc_.end())
            return nullptr;
        if (schema_ != 3)
            fail(schemaMessage);
        if (!found->is_array() || found->size() != static_cast<std::size_t>(map_.height_))
            fail(countMessage);
        return &*found;
    }

    // Calls visit(column, row, code) for every cell of every run with a non-zero code.
    template <typename Visit>
    void forEachRowCell(const json& rows, const Alphabet& alphabet, Visit&& visit) const
    {
        for (int r = 0; r < map_.height_; ++r) {
            decodeRuns(rows[r].get_ref<const std::string&>(), alphabet, map_.width_,
                       [&](int first, int count, int code) {
                           if (code == 0)
                               return;
                           for (int c = first; c < first + count; ++c)
                               visit(c, r, code);
                       });
        }
    }

    std::optional<Hex> neighbourTowards(Hex cell, int direction) const
    {
        const Hex d = rowDirections[direction];
        return map_.canonical({cell.q + d.q, cell.r + d.r});
    }

    // The edges of the river rows are checked and collected first and entered into the index
    // in one pass; a repeated edge is then reported before any later error of the rows.
    void readRiverRows()
    {
        const json* rows = rowStrings("river_rows", "river_rows benoetigt Schema 3",
                                      "Ungueltige Anzahl Flussreihen");
        if (!rows)
            return;
        // Valid rows give at most three edges per field; larger claims fail in their row.
        const std::size_t fields = static_cast<std::size_t>(map_.width_) * map_.height_;
        const std::size_t expected = map_.rivers_.size() + std::min(countRowEdges(*rows), 3 * fields);
        map_.rivers_.reserve(expected);
        rowEdgesBase_ = map_.rivers_.size();
        rowEdgesSlot_.reserve(expected - rowEdgesBase_);
        rowEdgesStart_.reserve(map_.height_ + 1);
        try {
            for (int row = 0; row < map_.height_; ++row) {
                rowEdgesStart_.push_back(static_cast<std::uint32_t>(map_.rivers_.size()));
                collectRowEdges((*rows)[row].get_ref<const std::string&>(), row);
            }
            rowEdgesStart_.push_back(static_cast<std::uint32_t>(map_.rivers_.size()));
        } catch (...) {
            indexRowEdges();
            throw;
        }
        indexRowEdges();
    }

    void collectRowEdges(std::string_view text, int row)
    {
        decodeRuns(text, riverAlphabet, map_.width_, [&](int first, int count, int code) {
            if (code == 0)
                return;
            for (int column = first; column < first + count; ++column) {
                const Hex cell = map_.hexAt(column, row);
                for (int direction = 0; direction < 3; ++direction) {
                    if ((code & (1 << direction)) == 0)
                        continue;
                    const std::optional<Hex> n = neighbourTowards(cell, direction);
                    if (!n)
                        fail("Flusskante ausserhalb der Karte");
                    // A wrapped neighbour is adjacent unless the map is so narrow that it
                    // is the cell itself.
                    if (*n == cell)
                        fail("Flusskante muss benachbarte Felder verbinden");
                    RiverEdge edge{cell, *n};
                    edge.cityCrossing = bothCities(edge);
                    map_.rivers_.push_back(edge);
                    rowEdgesSlot_.push_back(rowSlot(column, direction));
                }
            }
        });
    }

    void indexRowEdges()
    {
        std::vector<std::pair<std::uint64_t, std::uint32_t>> items;
        items.reserve(map_.rivers_.size() - rowEdgesBase_);
        for (std::size_t i = rowEdgesBase_; i < map_.rivers_.size(); ++i)
            items.emplace_back(map_.edgeKey(map_.rivers_[i].a, map_.rivers_[i].b),
                               static_cast<std::uint32_t>(i));
        if (!map_.riverIndex_.insertMany(std::move(items)))
            fail("Doppelte Flusskante");
    }

    void readWidthRows()
    {
        const json* rows = rowStrings("river_width_rows", "river_width_rows benoetigt Schema 3",
                                      "Ungueltige Anzahl Flussbreitenreihen");
        if (!rows)
            return;
        RowCursor cursor;
        forEachRowCell(*rows, widthAlphabet, [&](int column, int row, int code) {
            for (int direction = 0; direction < 3; ++direction) {
                const int widthClass = (code >> (2 * direction)) & 3;
                if (widthClass == 0)
                    continue;
                RiverEdge* edge = edgeTowards(column, row, direction, cursor);
                if (!edge)
                    fail("Breitenklasse ohne Flusskante");
                edge->widthClass = static_cast<std::uint8_t>(widthClass);
            }
        });
    }

    void readBridgeRows()
    {
        const json* rows = rowStrings("bridge_rows", "bridge_rows benoetigt Schema 3",
                                      "Ungueltige Anzahl Brueckenreihen");
        if (!rows)
            return;
        RowCursor cursor;
        forEachRowCell(*rows, riverAlphabet, [&](int column, int row, int code) {
            for (int direction = 0; direction < 3; ++direction) {
                if ((code & (1 << direction)) == 0)
                    continue;
                RiverEdge* edge = edgeTowards(column, row, direction, cursor);
                if (!edge)
                    fail("Bruecke ohne zugehoerigen Fluss");
                if (isWater(edge->a) || isWater(edge->b))
                    fail("Bruecke benoetigt zwei Landufer");
                edge->bridge = true;
            }
        });
    }

    static std::uint32_t rowSlot(int column, int direction)
    {
        return static_cast<std::uint32_t>(column) * 4 + static_cast<std::uint32_t>(direction);
    }

    // Width and bridge rows visit cells in the order the river rows created their edges, so a
    // cursor over each row's edges finds them without hashing; other edges go through the index.
    struct RowCursor {
        int row = -1;
        std::size_t next = 0;
    };

    RiverEdge* edgeTowards(int column, int row, int direction, RowCursor& cursor)
    {
        if (!rowEdgesSlot_.empty()) {
            if (cursor.row != row) {
                cursor.row = row;
                cursor.next = rowEdgesStart_[row];
            }
            const std::uint32_t slot = rowSlot(column, direction);
            const std::size_t end = rowEdgesStart_[row + 1];
            while (cursor.next < end && rowEdgesSlot_[cursor.next - rowEdgesBase_] < slot)
                ++cursor.next;
            if (cursor.next < end && rowEdgesSlot_[cursor.next - rowEdgesBase_] == slot)
                return &map_.rivers_[cursor.next];
        }
        const Hex cell = map_.hexAt(column, row);
        const std::optional<Hex> n = neighbourTowards(cell, direction);
        return n ? map_.riverEdgeMutable(cell, *n) : nullptr;
    }

    const json& doc_;
    Map map_;
    int schema_ = 0;
    // Edges created by the river rows: where each row's edges start in the river list
    // (one entry per row and one past the end), and each edge's column and direction.
    std::size_t rowEdgesBase_ = 0;
    std::vector<std::uint32_t> rowEdgesStart_;
    std::vector<std::uint32_t> rowEdgesSlot_;
};

namespace {

// The library's own errors name the map data; the reader's own messages pass through.
Map loadText(const std::string& text)
{
    try {
        const json doc = json::parse(text);
        return MapReader(doc).read();
    } catch (const json::exception& e) {
        throw std::runtime_error(std::string("Ungueltige Kartendaten: ") + e.what());
    }
}

}  // namespace

Map Map::load(std::istream& in)
{
    return loadText(readAll(in));
}

Map Map::load(const std::filesystem::path& path)
{
    const std::optional<std::string> text = readInputFile(path, inputLimits::map);
    if (!text)
        throw std::runtime_error("Karte kann nicht geoeffnet werden: " + path.string());
    try {
        return loadText(*text);
    } catch (const std::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

}  // namespace kelmar
