#include "CityAssembly.h"
#include "CityPictures.h"
#include "Client.h"
#include "MapJson.h"
#include "Palette.h"
#include "Primitives.h"
#include "SdlHarness.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kelmar {
namespace {

using test::SdlHarness;

// A land world of 360 x 180 fields: one field per degree, so pixels per degree = scale x sqrt 3.
Client landWorld()
{
    return Client(test::loadJson(test::worldMap(360, std::vector<std::string>(180, "p360"))), {});
}

// Adds a city whose projected position lies at the given screen point of the current camera.
std::uint32_t addCity(Client& client, const std::string& name, Point screen, int tier = 0, bool capital = false,
                      std::int64_t population = 5000)
{
    const Point w = client.camera.toWorld(screen);
    const Point geography{w.x * 360.0 / (client.map.width() * sqrt3) - 180.0,
                          90.0 - (w.y / 1.5 + 0.5) * 180.0 / client.map.height()};
    City city{name, name, geography, capital, tier};
    city.population = population;
    client.cities.push_back(city);
    return static_cast<std::uint32_t>(client.cities.size() - 1);
}

// The camera at a scale for the given pixels per degree, world x 0 at screen x 100.
void look(Client& client, double pixelsPerDegree)
{
    client.camera = Camera{100.0, -2000.0, pixelsPerDegree / sqrt3, 1.0, 1.0};
}

std::set<std::string> placedNames(const Client& client)
{
    std::set<std::string> names;
    for (const Client::CityPlacement& p : client.cityPlacements())
        names.insert(client.cities[p.index].name);
    return names;
}

const Client::CityPlacement& placementOf(const std::vector<Client::CityPlacement>& all, std::uint32_t index)
{
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.index == index; });
    if (found == all.end())
        throw std::runtime_error("city not placed");
    return *found;
}

TEST(CityLayer, TiersJoinWithTheZoom)
{
    struct Case {
        double pixelsPerDegree;
        std::set<std::string> names;
        int fontScale;
    };
    const Case cases[] = {
        {4.999, {"A"}, 1},
        {5.001, {"A", "B"}, 1},
        {11.99, {"A", "B"}, 1},
        {12.01, {"A", "B"}, 2},
        {13.999, {"A", "B"}, 2},
        {14.001, {"A", "B", "C"}, 2},
        {13.99 * sqrt3, {"A", "B", "C"}, 2},   // camera scale just below 14
        {14.001 * sqrt3, {"A", "B", "C", "D"}, 2},
    };
    for (const Case& c : cases) {
        Client client = landWorld();
        look(client, c.pixelsPerDegree);
        addCity(client, "A", {300, 300}, 0);
        addCity(client, "B", {600, 300}, 1);
        addCity(client, "C", {300, 600}, 2);
        addCity(client, "D", {600, 600}, 3);
        EXPECT_EQ(placedNames(client), c.names) << c.pixelsPerDegree;
        EXPECT_EQ(client.cityPlacements().front().scale, c.fontScale) << c.pixelsPerDegree;
        // The selected city shows whatever its tier.
        client.selectedCity = 3;
        EXPECT_TRUE(placedNames(client).contains("D")) << c.pixelsPerDegree;
    }
}

TEST(CityLayer, MarkersCloseToTheViewportEdgeAreLeftOut)
{
    const std::pair<Point, bool> cases[] = {
        {{5.25, 400}, true},   {{4.75, 400}, false}, {{1004.75, 400}, true}, {{1005.25, 400}, false},
        {{500, 87.25}, true},  {{500, 86.75}, false}, {{500, 810.75}, true}, {{500, 811.25}, false},
    };
    for (const auto& [screen, placed] : cases) {
        Client client = landWorld();
        look(client, 3.0);
        addCity(client, "A", screen);
        const auto placements = client.cityPlacements();
        ASSERT_EQ(placements.size(), placed ? 1u : 0u) << screen.x << "," << screen.y;
        if (placed) {
            EXPECT_EQ(placements[0].x, nearest(screen.x));
            EXPECT_EQ(placements[0].y, nearest(screen.y));
        }
    }
}

TEST(CityLayer, EveryCopyOfANarrowWorldIsPlacedWithItsOwnLabel)
{
    Client client = landWorld();
    look(client, sqrt3);  // scale 1: one world copy is 623.5 pixels wide
    addCity(client, "Stadt", {150, 400});
    const auto placements = client.cityPlacements();
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0].x, 150);
    EXPECT_EQ(placements[1].x, nearest(150 + 360 * sqrt3));
    ASSERT_TRUE(placements[0].label && placements[1].label);
    EXPECT_EQ(placements[1].label->x - placements[0].label->x, placements[1].x - placements[0].x);
}

TEST(CityLayer, NothingIsPlacedWhenCitiesAreHiddenOrOnAnOperationalMap)
{
    Client world = landWorld();
    look(world, 20.0);
    addCity(world, "A", {300, 300});
    world.citiesVisible = false;
    EXPECT_TRUE(world.cityPlacements().empty());
    Client operational(test::loadJson(test::tileMap(8, 8, "odd-r")), {{"a", "A", {0, 0}, false, 0}});
    EXPECT_TRUE(operational.cityPlacements().empty());
    EXPECT_EQ(operational.cityAt(operational.camera.toScreen({0, 0})), std::nullopt);
}

// In a view 60 x 30 pixels high only one label position is left for a marker at (12, 97), and only
// at font scale 1; a second marker at (40, 97) blocks it.
struct NarrowView {
    Client client = landWorld();
    std::uint32_t crowded = 0;

    NarrowView()
    {
        client.width = 330;
        client.height = 146;
        look(client, 13.0);
        crowded = addCity(client, "Abcd", {12, 97});
    }
};

TEST(CityLayer, LabelsFallBackToScaleOne)
{
    NarrowView view;
    const auto placements = view.client.cityPlacements();
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0].scale, 1);
    EXPECT_EQ(placements[0].label, (LabelRect{20, 94, 24, 7}));
}

TEST(CityLayer, OnlyTheSelectedOrHoveredCityLabelMayCoverOtherMarkers)
{
    for (const int chosen : {0, 1, 2}) {
        NarrowView view;
        addCity(view.client, "Xy", {40, 97});
        if (chosen == 1)
            view.client.selectedCity = view.crowded;
        if (chosen == 2)
            view.client.hoveredCity = view.crowded;
        const auto placements = view.client.cityPlacements();
        ASSERT_EQ(placements.size(), 2u);
        const Client::CityPlacement& p = placementOf(placements, view.crowded);
        if (chosen == 0) {
            EXPECT_EQ(p.label, std::nullopt);
            EXPECT_EQ(placements[0].index, view.crowded);
        } else {
            // Placed first, at scale 1, across the other marker.
            EXPECT_EQ(placements[0].index, view.crowded);
            EXPECT_EQ(p.scale, 1);
            EXPECT_EQ(p.label, (LabelRect{20, 94, 24, 7}));
        }
    }
}

TEST(CityLayer, SelectedThenHoveredCitiesArePlacedFirst)
{
    Client client = landWorld();
    look(client, 20.0);
    const std::uint32_t a = addCity(client, "A", {200, 200});
    const std::uint32_t b = addCity(client, "B", {400, 200});
    const std::uint32_t c = addCity(client, "C", {600, 200});
    client.hoveredCity = b;
    client.selectedCity = c;
    std::vector<std::uint32_t> order;
    for (const auto& p : client.cityPlacements())
        order.push_back(p.index);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{c, b, a}));
}

TEST(CityLayer, CityAtFollowsItsStepsInOrder)
{
    Client client = landWorld();
    look(client, 20.0);
    const std::uint32_t west = addCity(client, "West", {300, 400});
    const std::uint32_t east = addCity(client, "Ost", {312, 400});
    const std::uint32_t far = addCity(client, "Fern", {700, 600}, 3);
    const auto placements = client.cityPlacements();
    const LabelRect westLabel = *placementOf(placements, west).label;
    // The game field under (800, 300) belongs to the tier-3 city that is not shown at this zoom.
    const Hex field = *client.gameAt(client.camera.toWorld({800, 300}));
    client.cityFields.insert(cityFieldKey(client.gameMap(), field), far);

    const auto labelAt = [&](Point p) {
        return std::any_of(placements.begin(), placements.end(),
                           [&](const auto& c) { return c.label && c.label->contains(int(p.x), int(p.y)); });
    };
    const Point between{306.5, 400};  // 6.5 and 5.5 pixels from the markers
    ASSERT_FALSE(labelAt(between));
    ASSERT_FALSE(labelAt({300, 404.5}));
    EXPECT_EQ(client.cityAt({westLabel.x + 0.9, westLabel.y + 0.9}), west);
    EXPECT_EQ(client.cityAt({300, 404.5}), west);
    EXPECT_EQ(client.cityAt(between), east);
    EXPECT_EQ(client.cityAt({800, 300}), far);
    EXPECT_EQ(client.cityAt({500, 700}), std::nullopt);
    client.citiesVisible = false;
    EXPECT_EQ(client.cityAt({800, 300}), std::nullopt);
    EXPECT_EQ(client.cityAt({300, 400}), std::nullopt);
}

TEST(CityLayer, DotsAndLabelsInTheColoursOfTheirCities)
{
    const SdlHarness h;
    Client client = landWorld();
    look(client, 3.0);
    const std::uint32_t capital = addCity(client, "Haupt", {200, 300}, 0, true);
    const std::uint32_t town = addCity(client, "Ort", {400, 300});
    const std::uint32_t chosen = addCity(client, "Wahl", {600, 300}, 0, true);
    client.selectedCity = chosen;
    h.clear({255, 255, 255, 255});
    client.renderCities(h.renderer());
    const auto pixels = h.read();
    const auto at = [&](int x, int y) { return h.pixel(pixels, x, y); };
    const std::uint32_t dark = SdlHarness::argb(background);
    const std::uint32_t capitalColour = SdlHarness::argb({232, 204, 136, 255});
    // Capital: frame and centre, a dark ring between; town: a filled square.
    EXPECT_EQ(at(200, 300), capitalColour);
    EXPECT_EQ(at(198, 300), dark);
    EXPECT_EQ(at(197, 300), capitalColour);
    EXPECT_EQ(at(196, 300), dark);
    EXPECT_EQ(at(195, 300), 0xffffffffu);
    EXPECT_EQ(at(398, 300), SdlHarness::argb(lightText));
    EXPECT_EQ(at(397, 300), dark);
    EXPECT_EQ(at(600, 300), SdlHarness::argb(gold));
    // Each label: a dark box with the name's text colour inside.
    const auto placements = client.cityPlacements();
    for (const auto& [index, colour] : {std::pair{capital, capitalColour}, std::pair{town, SdlHarness::argb(lightText)},
                                        std::pair{chosen, SdlHarness::argb(gold)}}) {
        const LabelRect l = *placementOf(placements, index).label;
        EXPECT_EQ(at(l.x - 2, l.y - 2), dark);
        int lit = 0;
        for (int y = l.y; y < l.y + l.h; ++y)
            for (int x = l.x; x < l.x + l.w; ++x)
                lit += at(x, y) == colour;
        EXPECT_GT(lit, 10) << client.cities[index].name;
    }
}

TEST(CityLayer, DetailZoomDrawsPicturesBySizeStyle)
{
    const SdlHarness h;
    test::TempFolder folder;
    test::writeCityPictures(folder.path());
    Client client = landWorld();
    client.cityGraphics.load(h.renderer(), folder.path(), "city-marker.bmp");
    client.cityGraphics.loadSizes(h.renderer(), folder.path(), "city-size-markers.bmp");
    look(client, 20.0 * sqrt3);
    addCity(client, "Dorf", {200, 300}, 3, false, 19'999);
    addCity(client, "Stadt", {400, 300}, 3, false, 100'000);
    addCity(client, "Metropole", {600, 300}, 0, true, 2'000'000);
    const int size = client.citySymbolSize();
    const Camera game = client.gameCamera();
    EXPECT_EQ(size, static_cast<int>(std::floor(20.0 * 1.6 * std::min(game.horizontalScale, game.verticalScale))));
    h.clear();
    client.renderCities(h.renderer());
    const auto pixels = h.read();
    EXPECT_EQ(h.pixel(pixels, 200, 300), SdlHarness::argb(test::styleColours[0]));
    EXPECT_EQ(h.pixel(pixels, 400, 300), SdlHarness::argb(test::styleColours[2]));
    EXPECT_EQ(h.pixel(pixels, 600, 300), SdlHarness::argb(test::styleColours[3]));
    EXPECT_EQ(h.pixel(pixels, 600 - size / 2 + 1, 300), SdlHarness::argb(test::styleColours[3]));
    EXPECT_EQ(h.pixel(pixels, 600 - size / 2 - 2, 300), 0xff000000u);
}

TEST(CityLayer, OperationalCityFieldsGetTheMarkerFromTheDetailZoom)
{
    const SdlHarness h;
    test::TempFolder folder;
    test::writeCityPictures(folder.path());
    auto doc = test::tileMap(6, 5, "odd-r");
    doc["tiles"][7]["terrain"] = "city";
    Client client(test::loadJson(doc), {});
    client.cityGraphics.load(h.renderer(), folder.path(), "city-marker.bmp");
    const Point city = hexToWorld(client.map.hexAt(1, 1));
    for (const double scale : {13.9, 14.0}) {
        client.centerOn({4, 3}, scale);
        h.clear();
        client.renderOperationCities(h.renderer());
        const auto pixels = h.read();
        const Point p = client.camera.toScreen(city);
        EXPECT_EQ(h.pixel(pixels, nearest(p.x), nearest(p.y)),
                  scale < 14.0 ? 0xff000000u : SdlHarness::argb(test::markerColour))
            << scale;
    }
}

}  // namespace
}  // namespace kelmar
