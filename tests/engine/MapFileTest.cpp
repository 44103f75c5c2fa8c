#include "Map.h"
#include "MapJson.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>

namespace kelmar {
namespace {

using nlohmann::json;
using test::cell;
using test::loadError;
using test::loadJson;
using test::tileMap;
using test::worldMap;

json world6()
{
    return worldMap(6, {"w3p2f1", "p6", "p6"});
}

struct Case {
    const char* what;
    std::function<json()> document;
    std::string message;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

class MapFileRefusal : public testing::TestWithParam<Case> {};

TEST_P(MapFileRefusal, GivesItsMessage)
{
    EXPECT_EQ(loadError(GetParam().document().dump()), GetParam().message) << GetParam().what;
}

json with(json doc, const std::string& key, json value)
{
    doc[key] = std::move(value);
    return doc;
}

json without(json doc, const std::string& key)
{
    doc.erase(key);
    return doc;
}

json schema2(std::vector<json> rows)
{
    json doc = world6();
    doc["schema_version"] = 2;
    doc["terrain_rows"] = rows;
    return doc;
}

json edges(json doc, json list)
{
    doc["river_edges"] = std::move(list);
    return doc;
}

json edge(json a, json b)
{
    return {{"a", std::move(a)}, {"b", std::move(b)}};
}

const Case refusals[] = {
    {"schema 0", [] { return with(world6(), "schema_version", 0); },
     "Nicht unterstuetzte Karten-Schemaversion (erwartet: 1 bis 3)"},
    {"schema 4", [] { return with(world6(), "schema_version", 4); },
     "Nicht unterstuetzte Karten-Schemaversion (erwartet: 1 bis 3)"},
    {"fractional width", [] { return with(world6(), "width", 10.0); },
     "Ganzzahl im gueltigen Bereich erwartet"},
    {"width as text", [] { return with(world6(), "width", "6"); },
     "Ganzzahl im gueltigen Bereich erwartet"},
    {"width 100001", [] { return with(world6(), "width", 100001); },
     "Ganzzahl im gueltigen Bereich erwartet"},
    {"width -100001", [] { return with(world6(), "width", -100001); },
     "Ganzzahl im gueltigen Bereich erwartet"},
    {"huge width", [] { return with(world6(), "width", 18446744073709551615ull); },
     "Ganzzahl im gueltigen Bereich erwartet"},
    {"width 0", [] { return with(world6(), "width", 0); },
     "Karte zu gross: maximal 8192 je Achse und 32 Millionen Felder"},
    {"width 8193", [] { return with(world6(), "width", 8193); },
     "Karte zu gross: maximal 8192 je Achse und 32 Millionen Felder"},
    {"8192 x 3907", [] { return with(with(world6(), "width", 8192), "height", 3907); },
     "Karte zu gross: maximal 8192 je Achse und 32 Millionen Felder"},
    {"empty name", [] { return with(world6(), "name", ""); },
     "Kartenname muss 1 bis 100 Zeichen enthalten"},
    {"name of 101 bytes", [] { return with(world6(), "name", std::string(101, 'x')); },
     "Kartenname muss 1 bis 100 Zeichen enthalten"},
    {"layout", [] { return with(world6(), "layout", "hex"); }, "Unbekanntes Kartenlayout"},
    {"wrap on axial", [] { return with(world6(), "layout", "axial"); },
     "Horizontaler Uebergang benoetigt odd-r-Layout"},
    {"kind", [] { return with(world6(), "kind", "moon"); }, "Unbekannter Kartentyp"},
    {"world without wrap", [] { return without(world6(), "wrap_horizontal"); },
     "Weltkarte benoetigt horizontalen Uebergang"},
    {"schema 3 operational", [] { return with(with(world6(), "kind", "operational"), "wrap_horizontal", false); },
     "Schema 3 erwartet eine kompakte Weltkarte"},
    {"schema 3 with tiles", [] { return with(world6(), "tiles", json::array()); },
     "Schema 3 erwartet eine kompakte Weltkarte"},
    {"schema 3 row count", [] { return with(world6(), "terrain_rows", {"p6", "p6"}); },
     "Ungueltige Anzahl Gelaendereihen"},
    {"row w5", [] { return with(world6(), "terrain_rows", {"w5", "p6", "p6"}); },
     "RLE-Reihe muss genau width Felder abdecken"},
    {"row w7", [] { return with(world6(), "terrain_rows", {"w7", "p6", "p6"}); }, "Ungueltige RLE-Laenge"},
    {"row w0", [] { return with(world6(), "terrain_rows", {"w0w6", "p6", "p6"}); }, "Ungueltige RLE-Laenge"},
    {"row w", [] { return with(world6(), "terrain_rows", {"w", "p6", "p6"}); }, "Ungueltige RLE-Laenge"},
    {"row w-6", [] { return with(world6(), "terrain_rows", {"w-6", "p6", "p6"}); }, "Ungueltige RLE-Laenge"},
    {"row x6", [] { return with(world6(), "terrain_rows", {"x6", "p6", "p6"}); }, "Unbekannter RLE-Code"},
    {"empty row", [] { return with(world6(), "terrain_rows", {"", "p6", "p6"}); },
     "RLE-Reihe muss genau width Felder abdecken"},
    {"schema 2 operational", [] { return with(schema2({{6}, {6}, {6}}), "kind", "operational"); },
     "Schema 2 erwartet eine Land-Meer-Weltkarte ohne tiles"},
    {"schema 2 with tiles", [] { return with(schema2({{6}, {6}, {6}}), "tiles", json::array()); },
     "Schema 2 erwartet eine Land-Meer-Weltkarte ohne tiles"},
    {"schema 2 row count", [] { return schema2({{6}, {6}}); },
     "terrain_rows muss genau height Reihen enthalten"},
    {"schema 2 empty row", [] { return schema2({json::array(), {6}, {6}}); },
     "Leere oder ungueltige RLE-Reihe"},
    {"schema 2 string row", [] { return schema2({"w6", {6}, {6}}); }, "Leere oder ungueltige RLE-Reihe"},
    {"schema 2 inner zero", [] { return schema2({{2, 0, 4}, {6}, {6}}); }, "Ungueltige RLE-Laenge"},
    {"schema 2 too long", [] { return schema2({{2, 5}, {6}, {6}}); }, "Ungueltige RLE-Laenge"},
    {"schema 2 short", [] { return schema2({{2, 3}, {6}, {6}}); },
     "RLE-Reihe muss genau width Felder abdecken"},
    {"schema 2 fraction", [] { return schema2({{2.0, 4}, {6}, {6}}); },
     "Ganzzahl im gueltigen Bereich erwartet"},
    {"schema 1 with rows", [] { return with(tileMap(2, 2), "terrain_rows", json::array()); },
     "terrain_rows benoetigt Schema 2"},
    {"tiles missing one", [] { json d = tileMap(2, 2); d["tiles"].erase(3); return d; },
     "Fuer jedes Hexfeld muss genau ein Eintrag in tiles existieren"},
    {"tiles not an array", [] { return with(tileMap(2, 2), "tiles", json::object()); },
     "Fuer jedes Hexfeld muss genau ein Eintrag in tiles existieren"},
    {"tile repeated", [] { json d = tileMap(2, 2); d["tiles"][3] = d["tiles"][0]; return d; },
     "Doppeltes Hexfeld in tiles"},
    {"tile off the map", [] { json d = tileMap(2, 2); d["tiles"][3]["q"] = 2; return d; },
     "Ungueltige Hexkoordinate in tiles"},
    {"odd-r tile not canonical", [] { json d = tileMap(2, 3, "odd-r"); d["tiles"][5]["q"] = 1; return d; },
     "Ungueltige Hexkoordinate in tiles"},
    {"terrain id", [] { json d = tileMap(2, 2); d["tiles"][1]["terrain"] = "lava"; return d; },
     "Unbekanntes Gelaende: lava"},
    {"bridge without road", [] { json d = tileMap(2, 2); d["tiles"][1]["bridge"] = true; return d; },
     "Eine Bruecke benoetigt eine Strasse"},
    {"river_edges object", [] { return with(tileMap(2, 2), "river_edges", json::object()); },
     "river_edges muss ein Array sein"},
    {"edge off the map", [] { return edges(tileMap(2, 2), {edge(cell(1, 1), cell(2, 1))}); },
     "Flusskante ausserhalb der Karte"},
    {"edge not adjacent", [] { return edges(tileMap(3, 3), {edge(cell(0, 0), cell(2, 0))}); },
     "Flusskante muss benachbarte Felder verbinden"},
    {"edge to itself", [] { return edges(tileMap(3, 3), {edge(cell(0, 0), cell(0, 0))}); },
     "Flusskante muss benachbarte Felder verbinden"},
    {"edge across the seam not canonical",
     [] { return edges(with(tileMap(4, 2, "odd-r"), "wrap_horizontal", true), {edge(cell(3, 0), cell(4, 0))}); },
     "Flusskante ausserhalb der Karte"},
    {"width class 4",
     [] { json d = edges(tileMap(2, 2), {edge(cell(0, 0), cell(1, 0))}); d["river_edges"][0]["width_class"] = 4; return d; },
     "Flussbreite muss Klasse 1 bis 3 sein"},
    {"edge bridge at water",
     [] {
         json d = edges(tileMap(2, 2), {edge(cell(0, 0), cell(1, 0))});
         d["river_edges"][0]["bridge"] = true;
         d["tiles"][1]["terrain"] = "water";
         return d;
     },
     "Kantenbruecke benoetigt zwei Landfelder"},
    {"edge twice reversed",
     [] { return edges(tileMap(2, 2), {edge(cell(0, 0), cell(1, 0)), edge(cell(1, 0), cell(0, 0))}); },
     "Doppelte Flusskante"},
    {"river_rows in schema 1", [] { return with(tileMap(2, 2), "river_rows", {"a2", "a2"}); },
     "river_rows benoetigt Schema 3"},
    {"river_rows count", [] { return with(world6(), "river_rows", {"a6"}); }, "Ungueltige Anzahl Flussreihen"},
    {"river row repeats an edge",
     [] { return with(edges(world6(), {edge(cell(0, 0), cell(1, 0))}), "river_rows", {"b1a5", "a6", "a6"}); },
     "Doppelte Flusskante"},
    {"river row below the last row", [] { return with(world6(), "river_rows", {"a6", "a6", "a5c1"}); },
     "Flusskante ausserhalb der Karte"},
    {"river row code", [] { return with(world6(), "river_rows", {"i6", "a6", "a6"}); }, "Unbekannter RLE-Code"},
    {"width rows in schema 2", [] { return with(schema2({{6}, {6}, {6}}), "river_width_rows", {"A6", "A6", "A6"}); },
     "river_width_rows benoetigt Schema 3"},
    {"width rows count", [] { return with(world6(), "river_width_rows", {"A6", "A6"}); },
     "Ungueltige Anzahl Flussbreitenreihen"},
    {"width without edge", [] { return with(world6(), "river_width_rows", {"B1A5", "A6", "A6"}); },
     "Breitenklasse ohne Flusskante"},
    {"bridge rows in schema 1", [] { return with(tileMap(2, 2), "bridge_rows", {"a2", "a2"}); },
     "bridge_rows benoetigt Schema 3"},
    {"bridge rows count", [] { return with(world6(), "bridge_rows", {"a6", "a6", "a6", "a6"}); },
     "Ungueltige Anzahl Brueckenreihen"},
    {"bridge without river", [] { return with(world6(), "bridge_rows", {"a6", "b1a5", "a6"}); },
     "Bruecke ohne zugehoerigen Fluss"},
    {"bridge at the shore",
     [] { return with(with(world6(), "river_rows", {"a2b1a3", "a6", "a6"}), "bridge_rows", {"a2b1a3", "a6", "a6"}); },
     "Bruecke benoetigt zwei Landufer"},
};

std::string caseName(const testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, MapFileRefusal, testing::ValuesIn(refusals), caseName);

TEST(MapFile, LibraryErrorsNameTheMapData)
{
    const std::string prefix = "Ungueltige Kartendaten: ";
    for (const std::string& text :
         {std::string("{"), std::string("[]"), std::string("{} x"), std::string("{\"a\":1} // c"),
          without(world6(), "river_edges").dump(), with(world6(), "name", 5).dump(),
          with(world6(), "wrap_horizontal", 1).dump(), with(world6(), "terrain_rows", {"p6", 6, "p6"}).dump(),
          std::string(100000, '[')}) {
        const std::string message = loadError(text);
        EXPECT_EQ(message.rfind(prefix, 0), 0u) << text.substr(0, 60) << " -> " << message;
    }
}

TEST(MapFile, DeeplyNestedUnknownKeysAreIgnored)
{
    std::string doc = world6().dump();
    const std::string nested = std::string(200000, '[') + std::string(200000, ']');
    doc.insert(1, "\"deep\":" + nested + ",");
    EXPECT_EQ(loadError(doc), "");
    EXPECT_EQ(loadError(R"({"schema_version": 1e400})").rfind("Ungueltige Kartendaten: ", 0), 0u);
}

TEST(MapFile, TruncatedDocumentsAreRefused)
{
    const std::string full = with(world6(), "river_rows", {"a1b1c1d1e1f1", "a6", "a6"}).dump();
    for (std::size_t length = 0; length < full.size(); ++length)
        ASSERT_NE(loadError(full.substr(0, length)), "") << length;
}

TEST(MapFile, SchemaThreeRowsAndRivers)
{
    json doc = world6();
    doc["river_edges"] = {edge(cell(0, 1), cell(1, 1))};
    // Cell (5, 0) has an east edge across the seam to column 0 and a south-east edge.
    doc["river_rows"] = {"a3b1a1d1", "a6", "a6"};
    doc["river_width_rows"] = {"A3D1A1A1", "A6", "A6"};
    doc["bridge_rows"] = {"a3b1a2", "a6", "a6"};
    const Map map = loadJson(doc);
    EXPECT_EQ(map.name(), "Welt");
    EXPECT_TRUE(map.isWorld() && map.wraps() && map.offsetRows());
    EXPECT_EQ(map.at(map.hexAt(2, 0)).terrain, Terrain::Water);
    EXPECT_EQ(map.at(map.hexAt(3, 0)).terrain, Terrain::Plain);
    EXPECT_EQ(map.at(map.hexAt(5, 0)).terrain, Terrain::Forest);
    ASSERT_EQ(map.rivers().size(), 4u);
    // File edges first, then the rows from the left, east before south-east.
    EXPECT_EQ(map.rivers()[0].a, map.hexAt(0, 1));
    EXPECT_EQ(map.rivers()[1].a, map.hexAt(3, 0));
    EXPECT_EQ(map.rivers()[1].b, map.hexAt(4, 0));
    EXPECT_EQ(map.rivers()[1].widthClass, 3);
    EXPECT_EQ(map.rivers()[2].b, map.hexAt(0, 0));
    EXPECT_EQ(map.rivers()[3].b, map.hexAt(5, 1));
    EXPECT_TRUE(map.bridgeBetween(map.hexAt(4, 0), map.hexAt(3, 0)));
    EXPECT_FALSE(map.bridgeBetween(map.hexAt(5, 0), map.hexAt(0, 0)));
    EXPECT_EQ(map.rivers()[3].widthClass, 1);
}

TEST(MapFile, SchemaTwoRowsAreWaterThenLand)
{
    const Map map = loadJson(schema2({{0, 6}, {6}, {1, 2, 3}}));
    EXPECT_EQ(map.at(map.hexAt(0, 0)).terrain, Terrain::Plain);
    EXPECT_EQ(map.at(map.hexAt(5, 1)).terrain, Terrain::Water);
    EXPECT_EQ(map.at(map.hexAt(0, 2)).terrain, Terrain::Water);
    EXPECT_EQ(map.at(map.hexAt(2, 2)).terrain, Terrain::Plain);
    EXPECT_EQ(map.at(map.hexAt(3, 2)).terrain, Terrain::Water);
}

TEST(MapFile, LimitsThatAreAccepted)
{
    EXPECT_EQ(loadError(with(world6(), "name", std::string(100, 'x')).dump()), "");
    EXPECT_EQ(loadError(with(world6(), "river_width_rows", {"A6", "A6", "A6"}).dump()), "");
    EXPECT_EQ(loadError(with(world6(), "extra", {{"any", "thing"}}).dump()), "");
    json big = worldMap(8000, std::vector<std::string>(4000, "w8000"));
    EXPECT_EQ(loadError(big.dump()), "");
}

TEST(MapFile, DefaultsForOperationalMaps)
{
    json doc = tileMap(2, 1);
    doc.erase("layout");
    const Map map = loadJson(doc);
    EXPECT_FALSE(map.offsetRows() || map.wraps() || map.isWorld() || map.hasRoads());
}

TEST(MapFile, CityCrossingNeedsTwoCities)
{
    json doc = edges(tileMap(3, 1), {edge(cell(0, 0), cell(1, 0)), edge(cell(1, 0), cell(2, 0))});
    doc["tiles"][0]["terrain"] = "city";
    doc["tiles"][1]["terrain"] = "city";
    const Map map = loadJson(doc);
    EXPECT_TRUE(map.rivers()[0].cityCrossing);
    EXPECT_FALSE(map.rivers()[1].cityCrossing);
}

class MapPath : public testing::Test {
protected:
    std::filesystem::path write(const std::string& name, const std::string& text)
    {
        return folder_.write(name, text);
    }

    test::TempFolder folder_;
};

std::string pathError(const std::filesystem::path& path)
{
    try {
        Map::load(path);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST_F(MapPath, LoadsAFile)
{
    EXPECT_EQ(Map::load(write("ok.json", world6().dump())).width(), 6);
}

TEST_F(MapPath, PrefixesErrorsWithThePath)
{
    const auto path = write("bad.json", with(world6(), "kind", "moon").dump());
    EXPECT_EQ(pathError(path), path.string() + ": Unbekannter Kartentyp");
    const auto broken = write("broken.json", "{\"schema_version\": ");
    EXPECT_EQ(pathError(broken).rfind(broken.string() + ": Ungueltige Kartendaten: ", 0), 0u);
}

TEST_F(MapPath, MissingFileCannotBeOpenedAndADirectoryIsNoMap)
{
    const auto missing = folder_.path() / "missing.json";
    EXPECT_EQ(pathError(missing), "Karte kann nicht geoeffnet werden: " + missing.string());
    EXPECT_EQ(pathError(folder_.path()), folder_.path().string() + ": Verzeichnis statt Datei");
}

}  // namespace
}  // namespace kelmar
