#include "Client.h"
#include "MapJson.h"
#include "SdlHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace kelmar {
namespace {

using test::SdlHarness;

constexpr SDL_Color background{19, 31, 34, 255};
constexpr SDL_Color deck{184, 175, 147, 255};
constexpr SDL_Color marker{255, 0, 0, 255};

// A 12 x 9 odd-r map with a river along the sides between rows 4 and 5, from column 2 to 9,
// of width class 1 on the left, 2 in the middle and 3 on the right, seen at scale 25.
class RiverLayer : public ::testing::Test {
protected:
    static nlohmann::json riverMap()
    {
        nlohmann::json doc = test::tileMap(12, 9, "odd-r");
        for (int column = 2; column <= 9; ++column) {
            const int q = column - 2;
            const int widthClass = column < 5 ? 1 : column < 8 ? 2 : 3;
            for (int down : {q, q - 1})
                doc["river_edges"].push_back(
                    {{"a", test::cell(q, 4)}, {"b", test::cell(down, 5)}, {"width_class", widthClass}});
        }
        return doc;
    }

    RiverLayer() { client.camera = Camera{100, 150, 25, 1, 1}; }

    Client client{test::loadJson(riverMap()), {}};
};

// A 24 x 12 world whose river runs along the sides between rows 5 and 6.
Client worldClient()
{
    nlohmann::json doc = test::worldMap(24, std::vector<std::string>(12, "p24"));
    for (int q = 2; q <= 16; ++q)
        for (int down : {q, q - 1})
            doc["river_edges"].push_back({{"a", test::cell(q, 5)}, {"b", test::cell(down, 6)}});
    return Client(test::loadJson(doc), {});
}

bool differsFrom(const SdlHarness& h, const std::vector<std::uint32_t>& pixels, SDL_Color c, int x0, int x1)
{
    for (int y = 0; y < h.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (h.pixel(pixels, x, y) != SdlHarness::argb(c))
                return true;
    return false;
}

std::size_t count(const std::vector<std::uint32_t>& pixels, SDL_Color c)
{
    return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), SdlHarness::argb(c)));
}

TEST_F(RiverLayer, WidthsFollowTheClassAndTheZoom)
{
    struct Case {
        double scale;
        std::map<int, double> widthByClass;
    };
    for (const Case& c : {Case{25, {{1, 2.5}, {2, 4.0}, {3, 7.0}}}, Case{5, {{1, 1.2}, {2, 1.2}, {3, 1.4}}}}) {
        client.camera.scale = c.scale;
        const RiverGraphics& rivers = client.riverGraphics();
        ASSERT_EQ(rivers.edges().size(), client.map.rivers().size());
        for (const RiverGraphics::Edge& edge : rivers.edges()) {
            const RiverEdge& river = client.map.rivers()[edge.id];
            EXPECT_DOUBLE_EQ(edge.width, c.widthByClass.at(river.widthClass)) << c.scale;
            EXPECT_EQ(edge.source, edge.id);
        }
    }
}

TEST_F(RiverLayer, GraphHoldsTheRiversNearTheView)
{
    // The river's rows 4 and 5 reach down to y = 8.5, one unit past the lower cell centres.
    const auto edgesBelow = [&](double top) {
        client.camera.y = Client::topbar - (top + 6.0) * client.camera.scale;
        return client.riverGraphics().edges().size();
    };
    EXPECT_EQ(edgesBelow(8.49), client.map.rivers().size());
    EXPECT_EQ(edgesBelow(8.51), 0u);
}

TEST_F(RiverLayer, CachedPictureEqualsDrawingStraightIntoTheFrame)
{
    const SdlHarness h;
    const RiverEdge& bridged = client.map.rivers()[7];
    ASSERT_TRUE(client.map.setBridge(bridged.a, bridged.b, true));
    const SDL_Rect view = client.viewport();
    h.clear(background);
    SDL_RenderSetClipRect(h.renderer(), &view);
    client.drawRiverBands(h.renderer(), client.straightLayerView());
    const auto direct = h.read();
    SDL_RenderSetClipRect(h.renderer(), nullptr);

    h.clear(background);
    client.renderRivers(h.renderer());
    const auto cached = h.read();
    EXPECT_GT(count(cached, deck), 0u);
    EXPECT_TRUE(differsFrom(h, cached, background, 0, h.width()));
    EXPECT_EQ(cached, direct);
}

TEST_F(RiverLayer, PictureIsRedrawnOnlyWhenItsViewChanges)
{
    const SdlHarness h;
    SDL_Renderer* const r = h.renderer();
    struct Case {
        const char* change;
        std::function<void(Client&)> apply;
        bool redrawn;
    };
    const std::vector<Case> cases{
        {"nothing", [](Client&) {}, false},
        {"hover and selection", [](Client& c) { c.mouse = {300, 300}; c.selected = Hex{1, 1}; }, false},
        {"camera x by part of a pixel", [](Client& c) { c.camera.x += 0.5; }, true},
        {"camera y by part of a pixel", [](Client& c) { c.camera.y -= 0.5; }, true},
        // The picture moves with the camera, paint and all, and only the strip that came into view
        // is drawn.
        {"camera by whole pixels", [](Client& c) { c.camera.x += 3; c.camera.y -= 2; }, false},
        {"zoom", [](Client& c) { c.camera.scale *= 1.001; }, true},
        {"horizontal scale", [](Client& c) { c.camera.horizontalScale = 1.001; }, true},
        {"vertical scale", [](Client& c) { c.camera.verticalScale = 1.001; }, true},
        {"window width", [](Client& c) { c.width -= 10; }, true},
        {"window height", [](Client& c) { c.height -= 10; }, true},
        {"map generation", [](Client& c) { ++c.mapGeneration; }, true},
    };
    for (const Case& c : cases) {
        client.renderRivers(r);
        // Paint over the cached picture: only a redraw removes the paint.
        SDL_Texture* const frame = SDL_GetRenderTarget(r);
        ASSERT_EQ(SDL_SetRenderTarget(r, client.riverCache.texture()), 0);
        SDL_SetRenderDrawColor(r, marker.r, marker.g, marker.b, marker.a);
        SDL_RenderClear(r);
        ASSERT_EQ(SDL_SetRenderTarget(r, frame), 0);
        c.apply(client);
        h.clear(background);
        client.renderRivers(r);
        const auto pixels = h.read();
        EXPECT_EQ(count(pixels, marker) == 0, c.redrawn) << c.change;
        EXPECT_GT(count(pixels, background), 0u) << c.change;
    }
}

TEST_F(RiverLayer, BridgeShowsOnceTheMapGenerationIsRaised)
{
    const SdlHarness h;
    client.renderRivers(h.renderer());
    client.riverGraphics();
    const RiverEdge& edge = client.map.rivers()[9];
    ASSERT_TRUE(client.map.setBridge(edge.a, edge.b, true));
    const auto drawnDeck = [&] {
        h.clear(background);
        client.renderRivers(h.renderer());
        return count(h.read(), deck);
    };
    const double s = client.camera.scale;
    const RiverSegment side = riverBoundary(client.map, edge);
    const Point centre = client.camera.toScreen({(side.a.x + side.b.x) / 2, (side.a.y + side.b.y) / 2});
    EXPECT_EQ(drawnDeck(), 0u);
    EXPECT_FALSE(client.riverGraphics().bridgeCenter(9));
    ++client.mapGeneration;
    EXPECT_GT(drawnDeck(), 0u);
    const std::optional<Point> bridge = client.riverGraphics().bridgeCenter(9);
    ASSERT_TRUE(bridge);
    EXPECT_LT(std::hypot(bridge->x - centre.x, bridge->y - centre.y), 0.25 * s);
    EXPECT_EQ(client.riverGraphics().hitBridge(*bridge, s)->source, 9u);
}

TEST(RiverWorldLayer, WorldShowsRibbonsFromScaleTwo)
{
    const SdlHarness h;
    Client client = worldClient();
    ASSERT_TRUE(client.regularMap);
    ASSERT_FALSE(client.regularMap->rivers().empty());
    const int panel = client.width - Client::sidebar;
    struct Case {
        double scale;
        bool drawn;
    };
    for (const Case& c : {Case{1.9, false}, Case{2.0, true}, Case{7.0, true}}) {
        client.centerOn({20, 8.25}, c.scale);
        h.clear(background);
        client.renderRivers(h.renderer());
        const auto pixels = h.read();
        EXPECT_EQ(differsFrom(h, pixels, background, 0, panel), c.drawn) << c.scale;
        // The copies of the wrapping world stop at the map view.
        EXPECT_FALSE(differsFrom(h, pixels, background, panel, h.width())) << c.scale;
    }
}

TEST(RiverWorldLayer, WorldRiversNameGridAndWorldMapEdges)
{
    Client client = worldClient();
    client.centerOn({20, 8.25}, 30);
    const RiverGraphics& rivers = client.riverGraphics();
    ASSERT_FALSE(rivers.edges().empty());
    // Ids are game grid edges, sources the world map edges they were derived from.
    for (const RiverGraphics::Edge& edge : rivers.edges()) {
        ASSERT_LT(edge.id, client.regularMap->rivers().size());
        const std::vector<std::uint32_t>& sources = client.regularMap->riverSources(edge.id);
        EXPECT_NE(std::find(sources.begin(), sources.end(), edge.source), sources.end()) << edge.id;
    }
}

}  // namespace
}  // namespace kelmar
