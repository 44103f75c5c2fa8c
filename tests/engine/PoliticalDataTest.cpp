// Facts of the political world that the built-in countries and water territories must get right.
#include "Countries.h"
#include "CountryGrid.h"
#include "Map.h"
#include "WaterTerritories.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kelmar {
namespace {

const std::filesystem::path data = KELMAR_DATA_DIR;

struct World {
    Map map = Map::load(data / "world.json");
    Countries countries = Countries::load(data / "countries.json");
    WaterTerritories water = WaterTerritories::load(map, countries, data / "water-territories.json");
    CountryGrid grid = CountryGrid::build(map, countries, &water, {});

    std::string idAt(double lon, double lat) const
    {
        const auto owner = grid.territory(map, map.hexAtGeography({lon, lat}));
        return owner ? countries.entries[*owner].id : "";
    }
};

const World& world()
{
    static const World loaded;
    return loaded;
}

struct Place {
    std::string_view name;
    double lon;
    double lat;
    std::string_view country;
};

TEST(PoliticalData, EveryCountryHasTerritoryAndAGermanName)
{
    unsigned withTerritory = 0;
    for (std::size_t i = 0; i < world().countries.entries.size(); ++i)
        withTerritory += world().grid.rows(i).has_value();
    EXPECT_GE(world().countries.entries.size(), 240u);
    EXPECT_EQ(withTerritory, world().countries.entries.size());
    std::set<std::string> names;
    for (const Country& country : world().countries.entries)
        names.insert(country.name);
    for (const char* name : {"Oesterreich", "Deutschland", "Schweiz", "Vereinigtes Koenigreich"})
        EXPECT_TRUE(names.count(name)) << name;
}

TEST(PoliticalData, StatusesNameTheirSovereigns)
{
    std::set<std::string> disputed;
    for (const Country& country : world().countries.entries) {
        if (country.id == "GRL" || country.id == "PRI") {
            EXPECT_EQ(country.status + " " + country.sovereignId,
                      country.id == "GRL" ? "dependent DNK" : "dependent USA");
        }
        if (country.status == "disputed")
            disputed.insert(country.id);
    }
    for (const char* id : {"XKX", "TWN", "ESH", "CYN", "SOL"})
        EXPECT_TRUE(disputed.count(id)) << id;
    const auto baikonur = world().countries.disputedAt({63.3, 45.9});
    ASSERT_TRUE(baikonur.has_value());
    EXPECT_EQ(world().countries.disputedAreas[*baikonur].status, "special");
    const auto krim = world().countries.disputedAt({34.1, 44.95});
    ASSERT_TRUE(krim.has_value());
    EXPECT_EQ(world().countries.disputedAreas[*krim].name, "Krim");
}

TEST(PoliticalData, CountriesOwnTheirCapitalsAndLand)
{
    const Place places[] = {
        {"Wien", 16.37, 48.21, "AUT"},         {"Innsbruck", 11.39, 47.27, "AUT"},
        {"Berlin", 13.40, 52.52, "DEU"},       {"Monaco", 7.4246, 43.7384, "MCO"},
        {"Vatikanstadt", 12.4533, 41.9024, "VAT"}, {"Vaduz", 9.5215, 47.1415, "LIE"},
        {"Andorra la Vella", 1.5211, 42.5078, "AND"}, {"San Marino", 12.4465, 43.9367, "SMR"},
        {"Valletta", 14.5147, 35.8997, "MLT"},
    };
    for (const Place& place : places)
        EXPECT_EQ(world().idAt(place.lon, place.lat), place.country) << place.name;
}

TEST(PoliticalData, RussiaAndFijiStraddleTheDateLineAndStopThere)
{
    EXPECT_EQ(world().idAt(179.9, 68.0), "RUS");
    EXPECT_EQ(world().idAt(-179.9, 68.0), "RUS");
    EXPECT_EQ(world().idAt(-175.0, 67.0), "RUS");
    EXPECT_EQ(world().idAt(-150.0, 67.0), "USA");
    EXPECT_EQ(world().idAt(-110.0, 67.5), "CAN");
    EXPECT_FALSE(world().grid.owner(world().map, world().map.hexAtGeography({-140.0, -16.8})).has_value());
}

TEST(PoliticalData, BodenseeBordersGermanyAustriaAndSwitzerland)
{
    // Walk the lake from one of its fields and collect who owns it and its shores.
    const Map& map = world().map;
    std::vector<Hex> open{map.hexAtGeography({9.4, 47.6})};
    std::set<std::int64_t> seen{open.front().r * std::int64_t{map.width()} + map.column(open.front())};
    std::set<std::string> owners;
    while (!open.empty() && seen.size() < 5000) {
        const Hex here = open.back();
        open.pop_back();
        if (const auto owner = world().grid.owner(map, here))
            owners.insert(world().countries.entries[*owner].id);
        if (map.at(here).terrain != Terrain::Water)
            continue;
        for (const Hex next : map.adjacent(here))
            if (seen.insert(next.r * std::int64_t{map.width()} + map.column(next)).second)
                open.push_back(next);
    }
    EXPECT_LT(seen.size(), 5000u) << "the walk left the lake";
    EXPECT_EQ(owners, (std::set<std::string>{"AUT", "CHE", "DEU"}));
}

TEST(PoliticalData, CaspianAndBlackSeaBorderTheirCountriesWaters)
{
    const Place seas[] = {
        {"vor Baku", 50.0, 40.3, "AZE"},       {"vor Aktau", 51.05, 43.6, "KAZ"},
        {"vor Machatschkala", 47.6, 43.0, "RUS"}, {"vor Turkmenbaschi", 52.8, 40.0, "TKM"},
        {"vor Iran", 51.5, 36.75, "IRN"},      {"vor Varna", 28.05, 43.2, "BGR"},
        {"vor Odessa", 30.85, 46.35, "UKR"},   {"vor Sotschi", 39.6, 43.5, "RUS"},
        {"vor Trabzon", 39.7, 41.05, "TUR"},   {"vor Batumi", 41.55, 41.65, "GEO"},
    };
    const Map& map = world().map;
    for (const Place& sea : seas) {
        const Hex field = map.hexAtGeography({sea.lon, sea.lat});
        ASSERT_EQ(map.at(field).terrain, Terrain::Water) << sea.name;
        const auto owner = world().grid.owner(map, field);
        ASSERT_TRUE(owner.has_value()) << sea.name;
        EXPECT_EQ(world().countries.entries[*owner].id, sea.country) << sea.name;
        EXPECT_TRUE(world().water.isMarineAtHex(field, map.width(), map.height())) << sea.name;
        EXPECT_FALSE(world().grid.territory(map, field).has_value()) << sea.name;
    }
}

TEST(PoliticalData, FlagAtlasHoldsOneFlagPerListedCountry)
{
    std::ifstream list(data / "flags.json");
    const auto ids = nlohmann::json::parse(list).get<std::vector<std::string>>();
    std::set<std::string> known;
    for (const Country& country : world().countries.entries)
        known.insert(country.id);
    for (const std::string& id : ids)
        EXPECT_TRUE(known.count(id)) << id;
    EXPECT_GE(ids.size(), 230u);
    std::ifstream bmp(data / "flags.bmp", std::ios::binary);
    unsigned char header[26] = {};
    bmp.read(reinterpret_cast<char*>(header), sizeof header);
    const auto int32At = [&](int at) {
        return std::int32_t(header[at] | header[at + 1] << 8 | header[at + 2] << 16 | header[at + 3] << 24);
    };
    EXPECT_EQ(int32At(18), 512);
    EXPECT_EQ(std::abs(int32At(22)), 24 * static_cast<std::int32_t>((ids.size() + 15) / 16));
}

}  // namespace
}  // namespace kelmar
