// The cached map layers of the built-in world while the view pans and zooms.
#include "Client.h"
#include "SdlHarness.h"
#include "SharedClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

namespace kelmar {
namespace {

using test::SdlHarness;

const std::filesystem::path data = KELMAR_DATA_DIR;
// Lake Como, with the Swiss border and the Adda.
constexpr Point como{9.26, 46.0};

class RealWorldPan : public test::SharedClient<RealWorldPan> {
public:
    static std::unique_ptr<Client> load(SDL_Renderer* renderer)
    {
        auto client = test::loadCountriesOfTheWorld(data);
        client->lakes = Seas::load(data / "lakes.json");
        client->terrainArt.load(renderer, data);
        return client;
    }

protected:
    static void focus(double zoom)
    {
        client_->focusGeography(como, zoom);
        for (std::size_t i = 0; i < client_->countries.entries.size(); ++i)
            if (client_->countries.entries[i].id == "CHE")
                client_->selectedCountry = static_cast<std::uint32_t>(i);
    }

    // A cached layer: how it is drawn through its cache, and how it is drawn straight with a view.
    struct Layer {
        const char* name;
        // Below this zoom the layer draws nothing.
        double from;
        LayerCache Client::*cache;
        void (Client::*render)(SDL_Renderer*, const SDL_Rect*) const;
        std::function<void(const Client&, SDL_Renderer*, const LayerView&)> drawStraight;
    };

    static std::vector<Layer> layers()
    {
        return {
            {"terrain", 0.0, &Client::terrainCache, &Client::renderTerrain,
             [](const Client& c, SDL_Renderer* r, const LayerView& v) { c.drawTerrain(r, v); }},
            {"lakes", 7.0, &Client::lakeCache, &Client::renderLakeDetails,
             [](const Client& c, SDL_Renderer* r, const LayerView& v) { c.drawLakeDetails(r, v); }},
            {"border", 0.0, &Client::countryCache, &Client::renderCountry,
             [](const Client& c, SDL_Renderer* r, const LayerView& v) { c.renderCountryGeometry(r, v); }},
            {"rivers", 2.0, &Client::riverCache, &Client::renderRivers,
             [](const Client& c, SDL_Renderer* r, const LayerView& v) { c.drawRiverBands(r, v); }},
        };
    }

    static std::vector<std::uint32_t> rendered(const Layer& layer)
    {
        harness_->clear();
        (client_.get()->*layer.render)(harness_->renderer(), nullptr);
        SDL_RenderSetClipRect(harness_->renderer(), nullptr);
        return harness_->read();
    }

    static std::vector<std::uint32_t> drawn(const Layer& layer, const LayerView& view)
    {
        harness_->clear();
        const SDL_Rect clip = client_->viewport();
        SDL_RenderSetClipRect(harness_->renderer(), &clip);
        layer.drawStraight(*client_, harness_->renderer(), view);
        SDL_RenderSetClipRect(harness_->renderer(), nullptr);
        return harness_->read();
    }

    // Pixels that differ, and how far the farthest of them is from a pixel of its new colour in
    // the reference (4 when farther than 3).
    struct Difference {
        int pixels = 0;
        int distance = 0;
    };

    static Difference compare(const std::vector<std::uint32_t>& reference, const std::vector<std::uint32_t>& drawn)
    {
        const SdlHarness& h = *harness_;
        const SDL_Rect view = client_->viewport();
        Difference result;
        for (int y = view.y; y < view.y + view.h; ++y)
            for (int x = view.x; x < view.x + view.w; ++x) {
                const std::uint32_t colour = h.pixel(drawn, x, y);
                if (colour == h.pixel(reference, x, y))
                    continue;
                ++result.pixels;
                int distance = 1;
                const auto near = [&](int d) {
                    for (int v = std::max(view.y, y - d); v <= std::min(view.y + view.h - 1, y + d); ++v)
                        for (int u = std::max(view.x, x - d); u <= std::min(view.x + view.w - 1, x + d); ++u)
                            if (h.pixel(reference, u, v) == colour)
                                return true;
                    return false;
                };
                while (distance <= 3 && !near(distance))
                    ++distance;
                result.distance = std::max(result.distance, distance);
            }
        return result;
    }
};

// After each whole-pixel pan a layer's moved picture with its new strips is, byte for byte, the
// picture drawn anew at the same camera.
TEST_F(RealWorldPan, MovedPicturesAreThePicturesDrawnAnew)
{
    Client& client = *client_;
    for (const double zoom : {4.0, 8.0, 18.0}) {
        focus(zoom);
        for (const Layer& layer : layers()) {
            rendered(layer);
            for (const auto& [dx, dy] : {std::pair{8.0, 3.0}, {-5.0, 0.0}, {0.0, -7.0}}) {
                const Camera before = client.camera;
                client.camera.x += dx;
                client.camera.y += dy;
                ASSERT_TRUE(wholePixelShift(before, client.camera, client.viewport()));
                const auto moved = rendered(layer);
                (client.*layer.cache).forget();
                const auto fresh = rendered(layer);
                const auto untouched = std::count(fresh.begin(), fresh.end(), 0xFF000000u);
                EXPECT_EQ(untouched < static_cast<long>(fresh.size()), zoom >= layer.from) << layer.name << " " << zoom;
                EXPECT_EQ(moved, fresh) << layer.name << " " << zoom << " " << dx << "," << dy;
            }
        }
    }
}

// A picture drawn whole again after zooms and pans, over what it showed before, is the picture
// a new one gets.
TEST_F(RealWorldPan, PicturesDrawnAgainAreThePicturesOfANewOne)
{
    Client& client = *client_;
    const Point mouse{500.0, 400.0};
    for (const double zoom : {4.0, 18.0}) {
        for (const Layer& layer : layers()) {
            focus(zoom);
            rendered(layer);
            client.zoom(1.15, mouse);
            rendered(layer);
            client.camera.x += 8.0;
            client.camera.y += 3.0;
            rendered(layer);
            client.zoom(1.0 / 1.15, mouse);
            const auto again = rendered(layer);
            (client.*layer.cache).release();
            const auto fresh = rendered(layer);
            const auto untouched = std::count(fresh.begin(), fresh.end(), 0xFF000000u);
            EXPECT_EQ(untouched < static_cast<long>(fresh.size()), zoom >= layer.from) << layer.name << " " << zoom;
            EXPECT_EQ(again, fresh) << layer.name << " " << zoom;
        }
    }
}

// The border and the river bands, filled on workers while the layers below them are drawn,
// give the ground that the layers drawn one after the other give.
TEST_F(RealWorldPan, GroundFilledBesideItsLayersIsTheGroundDrawnLayerByLayer)
{
    Client& client = *client_;
    const auto forgetAll = [&] {
        for (const Layer& layer : layers())
            (client.*layer.cache).forget();
    };
    for (const double zoom : {0.5, 4.0, 18.0}) {
        focus(zoom);
        client.camera.x += 0.37;
        client.camera.y += 0.61;
        forgetAll();
        harness_->clear();
        client.renderGround(harness_->renderer());
        SDL_RenderSetClipRect(harness_->renderer(), nullptr);
        const auto together = harness_->read();
        forgetAll();
        harness_->clear();
        for (const Layer& layer : layers())
            (client.*layer.render)(harness_->renderer(), nullptr);
        SDL_RenderSetClipRect(harness_->renderer(), nullptr);
        EXPECT_EQ(together, harness_->read()) << zoom;
    }
}

// Below the detail zoom the world raster, with its rivers below zoom 2, keeps what stays in
// view on a whole-pixel pan; the result is the raster drawn anew.
TEST_F(RealWorldPan, TheWorldRasterAfterAPanIsTheRasterDrawnAnew)
{
    Client& client = *client_;
    // Central Asia, with land and rivers at every edge of the view.
    for (const double zoom : {0.25, 1.0, 4.0}) {
        client.focusGeography({70.0, 45.0}, zoom);
        rendered(layers().front());
        for (const auto& [dx, dy] : {std::pair{38.0, 23.0}, {-45.0, 0.0}, {0.0, -41.0}, {-16.0, -16.0}}) {
            client.camera.x += dx;
            client.camera.y += dy;
            const auto moved = rendered(layers().front());
            // Drawn anew: without a raster of the same size nothing is kept.
            client.overviewPixels = {};
            client.overviewShown = false;
            const auto fresh = rendered(layers().front());
            EXPECT_EQ(moved, fresh) << zoom << " " << dx << "," << dy;
        }
    }
}

// Drawing anchored to whole pixels moves edges against drawing with the camera as it is by at
// most a pixel, in a small share of the map view; textured terrain too, whose fields reach past
// the view's left edge.
TEST_F(RealWorldPan, AnchoredLayersStayWithinAPixelOfTheCameraAsItIs)
{
    Client& client = *client_;
    const SDL_Rect view = client.viewport();
    for (const double zoom : {2.5, 4.0, 8.0, 18.0, 40.0}) {
        focus(zoom);
        // A camera off the whole pixels, as after any zoom.
        client.camera.x += 0.37;
        client.camera.y += 0.61;
        for (const Layer& layer : layers()) {
            const Difference d = compare(drawn(layer, straightView(client.camera, view)),
                                         drawn(layer, anchoredView(client.camera, view)));
            const double share = 100.0 * d.pixels / (view.w * view.h);
            std::cout << "anchored " << layer.name << " at zoom " << zoom << ": " << share << " % of the view, "
                      << d.distance << " px\n";
            EXPECT_LE(share, 0.2) << layer.name << " " << zoom;
            EXPECT_LE(d.distance, zoom < 4.0 ? 3 : 1) << layer.name << " " << zoom;
        }
    }
}

// The pictures of the cached layers, whose triangles the canvas fills, against the same view
// drawn straight by SDL: at most edges moved by a pixel, in a small share of the map view.
TEST_F(RealWorldPan, CachedPicturesStayWithinAPixelOfStraightDrawing)
{
    Client& client = *client_;
    const SDL_Rect view = client.viewport();
    for (const double zoom : {2.5, 4.0, 8.0, 18.0}) {
        focus(zoom);
        client.camera.x += 0.37;
        client.camera.y += 0.61;
        for (const Layer& layer : layers()) {
            if (layer.name != std::string("border") && layer.name != std::string("rivers"))
                continue;
            (client.*layer.cache).forget();
            const auto cached = rendered(layer);
            const auto straight = drawn(layer, client.straightLayerView());
            EXPECT_NE(std::count(straight.begin(), straight.end(), 0xFF000000u), static_cast<long>(straight.size()))
                << layer.name << " " << zoom;
            const Difference d = compare(straight, cached);
            const double share = 100.0 * d.pixels / (view.w * view.h);
            std::cout << "cached " << layer.name << " at zoom " << zoom << ": " << share << " % of the view, "
                      << d.distance << " px\n";
            EXPECT_LE(share, 0.2) << layer.name << " " << zoom;
            EXPECT_LE(d.distance, 1) << layer.name << " " << zoom;
        }
    }
}

// The river bands the canvas fills for the cache, piece by piece, are byte for byte the bands
// SDL draws band by band from the same view.
TEST_F(RealWorldPan, RiversFilledIntoTheCacheAreTheRiversSdlDraws)
{
    Client& client = *client_;
    const Layer rivers = layers().back();
    for (const double zoom : {4.0, 11.0}) {
        focus(zoom);
        client.camera.x += 0.37;
        client.camera.y += 0.61;
        client.riverCache.forget();
        const auto cached = rendered(rivers);
        const auto straight = drawn(rivers, anchoredView(client.camera, client.viewport()));
        EXPECT_NE(std::count(straight.begin(), straight.end(), 0xFF000000u), static_cast<long>(straight.size()))
            << zoom;
        EXPECT_EQ(cached, straight) << zoom;
    }
}

// The graph around the mouse gives the hover the hits of the whole view's graph: tried on and
// beside the rivers and bridges of the view, near its edges too.
TEST_F(RealWorldPan, TheRiversAroundTheMouseHitWhatTheWholeViewHits)
{
    Client& client = *client_;
    // What the hover takes from a hit: the river it names. The centre is the same within rounding;
    // the tangent's sense follows the order a path is walked in.
    const auto same = [](const std::optional<RiverGraphics::Choice>& a, const std::optional<RiverGraphics::Choice>& b) {
        return a.has_value() == b.has_value() &&
               (!a || (a->source == b->source && std::abs(a->center.x - b->center.x) < 1e-9 &&
                       std::abs(a->center.y - b->center.y) < 1e-9 && a->width == b->width));
    };
    for (const double zoom : {2.5, 4.0, 18.0, 30.0}) {
        focus(zoom);
        client.camera.x += 0.37;
        client.camera.y += 0.61;
        const RiverGraphics& whole = client.riverGraphics();
        const double scale = client.camera.scale * std::sqrt(client.camera.horizontalScale * client.camera.verticalScale);
        std::vector<Point> tries;
        for (const RiverGraphics::Path& path : whole.geometry().paths)
            for (std::size_t i = 0; i < path.points.size(); i += 7)
                tries.push_back(path.points[i]);
        for (const RiverGraphics::Edge& edge : whole.edges())
            if (edge.bridge)
                tries.push_back(*whole.bridgeCenter(edge.id));
        int hits = 0;
        int checked = 0;
        for (std::size_t i = 0; i < tries.size(); i += std::max<std::size_t>(1, tries.size() / 150)) {
            for (const Point offset : {Point{0.0, 0.0}, Point{3.3, -2.1}, Point{-9.5, 6.5}}) {
                // Window points of the graph's layer, which is anchored at the camera's whole pixels.
                const LayerView layer = client.straightLayerView();
                client.mouse = {tries[i].x + layer.origin.x + offset.x, tries[i].y + layer.origin.y + offset.y};
                if (!client.onMap(client.mouse))
                    continue;
                const auto bridge = client.riverGraphicsAtMouse().hitBridge(client.mouse, scale);
                const auto river = client.riverGraphicsAtMouse().hit(client.mouse, true);
                EXPECT_TRUE(same(bridge, whole.hitBridge(client.mouse, scale))) << zoom << " " << client.mouse.x << "," << client.mouse.y;
                EXPECT_TRUE(same(river, whole.hit(client.mouse, true))) << zoom << " " << client.mouse.x << "," << client.mouse.y;
                hits += river.has_value() + bridge.has_value();
                ++checked;
            }
        }
        EXPECT_GT(hits, checked / 4) << zoom << " " << checked;
    }
}

}  // namespace
}  // namespace kelmar
