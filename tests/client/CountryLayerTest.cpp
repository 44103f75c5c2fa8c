#include "Client.h"
#include "MapJson.h"
#include "SdlHarness.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelmar {
namespace {

using test::SdlHarness;

constexpr std::uint32_t lineGold = 0xFFF0C263;
constexpr std::uint32_t casingDark = 0xFF162023;

// A 64 x 32 world of plain fields (5.625 degrees a field) with a country in the middle and
// one on both sides of the date line.
const char* const countriesJson = R"({"schema_version": 1, "countries": [
  {"id": "MID", "name": "Mitte", "polygons": [[[[-30, -20], [30, -20], [30, 20], [-30, 20], [-30, -20]]]]},
  {"id": "SEM", "name": "Naht", "polygons": [
    [[[160, 20], [180, 20], [180, 40], [160, 40], [160, 20]]],
    [[[-180, 20], [-160, 20], [-160, 40], [-180, 40], [-180, 20]]]]}]})";
constexpr std::uint32_t middle = 0;
constexpr std::uint32_t seam = 1;

class CountryLayer : public testing::Test {
protected:
    CountryLayer() : client_(test::loadJson(test::worldMap(64, std::vector<std::string>(32, "p64"))), {})
    {
        client_.countries = Countries::load(folder_.write("countries.json", countriesJson));
        client_.countryGrid = CountryGrid::build(client_.map, client_.countries, nullptr, {});
        client_.camera = {278.0, 100.0, 4.0, 1.0, 1.0};
    }

    std::vector<std::uint32_t> border()
    {
        harness_.clear();
        client_.renderCountry(harness_.renderer());
        return harness_.read();
    }

    int count(const std::vector<std::uint32_t>& pixels, std::uint32_t value, int x0, int x1) const
    {
        int n = 0;
        for (int y = Client::topbar; y < harness_.height() - Client::footer; ++y)
            for (int x = x0; x < x1; ++x)
                n += harness_.pixel(pixels, x, y) == value;
        return n;
    }

    test::TempFolder folder_;
    SdlHarness harness_;
    Client client_;
};

TEST_F(CountryLayer, NothingIsDrawnWithoutAnActiveCountry)
{
    const auto pixels = border();
    EXPECT_EQ(client_.borderDrawCalls, 0u);
    EXPECT_EQ(count(pixels, lineGold, 0, harness_.width()), 0);
    EXPECT_EQ(client_.countryCache.texture(), nullptr);
}

TEST_F(CountryLayer, SelectionWinsOverHoverAndTheBorderIsOneDrawCall)
{
    client_.hoveredCountry = seam;
    const int seamGold = count(border(), lineGold, 0, harness_.width());
    EXPECT_EQ(client_.borderDrawCalls, 1u);
    client_.selectedCountry = middle;
    const auto pixels = border();
    EXPECT_EQ(client_.borderDrawCalls, 1u);
    // The middle country lies around longitude 0, world x 64 * sqrt3 / 2, on screen.
    const int centre = static_cast<int>(client_.camera.toScreen({32 * sqrt3, 0}).x);
    EXPECT_GT(count(pixels, lineGold, centre - 60, centre + 60), 100);
    EXPECT_NE(count(pixels, lineGold, 0, harness_.width()), seamGold);
}

TEST_F(CountryLayer, CachedPictureIsReusedUntilTheViewOrTheCountryChanges)
{
    client_.selectedCountry = middle;
    const auto first = border();
    ASSERT_EQ(client_.borderDrawCalls, 1u);
    const struct {
        const char* change;
        void (*apply)(Client&);
        std::size_t draws;
    } steps[] = {
        {"nothing", [](Client&) {}, 0},
        {"pan by part of a pixel", [](Client& c) { c.camera.x += 0.5; }, 1},
        {"still", [](Client&) {}, 0},
        {"zoom", [](Client& c) { c.camera.scale *= 1.01; }, 1},
        {"country", [](Client& c) { c.selectedCountry = seam; }, 1},
        {"map generation", [](Client& c) { ++c.mapGeneration; }, 1},
        {"window size", [](Client& c) { c.width -= 10; }, 1},
        {"still again", [](Client&) {}, 0},
    };
    for (const auto& step : steps) {
        step.apply(client_);
        const auto pixels = border();
        EXPECT_EQ(client_.borderDrawCalls, step.draws) << step.change;
        if (std::string(step.change) == "nothing") {
            EXPECT_EQ(pixels, first);
        }
    }
}

// The cache texture, in the window's format, changes no pixel against drawing straight.
TEST_F(CountryLayer, CachedPictureEqualsTheBorderDrawnStraight)
{
    client_.selectedCountry = middle;
    const auto cached = border();
    harness_.clear();
    const SDL_Rect view = client_.viewport();
    SDL_RenderSetClipRect(harness_.renderer(), &view);
    client_.renderCountryGeometry(harness_.renderer(), client_.straightLayerView());
    SDL_RenderSetClipRect(harness_.renderer(), nullptr);
    EXPECT_EQ(harness_.read(), cached);
}

// A window too tall for any texture: the border is drawn straight, every time.
TEST_F(CountryLayer, WithoutACacheTextureTheBorderIsDrawnStraight)
{
    client_.selectedCountry = middle;
    client_.height = 1 << 30;
    for (int frame = 0; frame < 2; ++frame) {
        const auto pixels = border();
        EXPECT_EQ(client_.countryCache.texture(), nullptr);
        EXPECT_EQ(client_.borderDrawCalls, 1u);
        EXPECT_GT(count(pixels, lineGold, 0, harness_.width()), 100);
    }
}

// One border segment across x 100 .. 200 drawn alone: solid, or dashes 8 on and 6 off counted
// from the world origin, whatever the camera's offset.
TEST_F(CountryLayer, SegmentsAreSolidOrDashedFixedToTheMap)
{
    for (const auto& [dashed, cameraX] : {std::pair{false, 0.0}, {true, 3.0}, {true, 8.0}, {true, -4.0}}) {
        client_.camera.x = cameraX;
        client_.countryVertices.clear();
        client_.countryIndices.clear();
        client_.countryBorder(straightView(client_.camera, client_.viewport()), {100.0, 200.0}, {200.0, 200.0}, false, dashed, true, true);
        harness_.clear();
        ASSERT_EQ(SDL_RenderGeometry(harness_.renderer(), nullptr, client_.countryVertices.data(),
                                     static_cast<int>(client_.countryVertices.size()), client_.countryIndices.data(),
                                     static_cast<int>(client_.countryIndices.size())),
                  0);
        const auto pixels = harness_.read();
        for (int x = 102; x < 198; ++x) {
            const bool on = !dashed || std::fmod(x + 0.5 - cameraX, 14.0) < 8.0;
            for (const int y : {199, 200})
                EXPECT_EQ(harness_.pixel(pixels, x, y) == lineGold, on) << dashed << " " << cameraX << " " << x;
        }
        // The 3-pixel line: nothing two rows off its centre.
        EXPECT_NE(harness_.pixel(pixels, 150, 202), lineGold);
    }
}

TEST_F(CountryLayer, DisputedBorderIsDashedAndTheDashesPanWithTheMap)
{
    client_.selectedCountry = middle;
    const int solid = count(border(), lineGold, 0, harness_.width());
    client_.countries.entries[middle].status = "disputed";
    // A status never changes in a run, so it is no part of the cache's key.
    ++client_.mapGeneration;
    const auto before = border();
    const int dashed = count(before, lineGold, 0, harness_.width());
    EXPECT_GT(dashed, solid * 4 / 10);
    EXPECT_LT(dashed, solid * 8 / 10);
    EXPECT_GT(count(before, casingDark, 0, harness_.width()), 0);

    client_.camera.x += 37.0;
    client_.camera.y += 11.0;
    const auto after = border();
    int compared = 0;
    int differing = 0;
    for (int y = 120; y < 700; ++y)
        for (int x = 40; x < 900; ++x) {
            const std::uint32_t was = harness_.pixel(before, x, y);
            if (was == 0xFF000000 && harness_.pixel(after, x + 37, y + 11) == 0xFF000000)
                continue;
            ++compared;
            differing += was != harness_.pixel(after, x + 37, y + 11);
        }
    EXPECT_GT(compared, 1000);
    EXPECT_LT(differing, compared / 100);
}

// Points closer than a pixel to the last kept one are thinned, but a line keeps its last point.
TEST_F(CountryLayer, ThinningKeepsTheEndsOfEveryLine)
{
    client_.selectedCountry = middle;
    client_.countryLinesGeneration = client_.mapGeneration;
    const Point start = client_.camera.toWorld({300.0, 300.0});
    const double pixel = 1.0 / client_.camera.scale;
    client_.countryLines[middle] = {{start, {start.x + 0.3 * pixel, start.y}, {start.x + 0.6 * pixel, start.y}},
                                    {{start.x, start.y + 50 * pixel}, {start.x + 40 * pixel, start.y + 50 * pixel}}};
    const auto pixels = border();
    EXPECT_EQ(client_.borderDrawCalls, 1u);
    // Two segments left in each of the two copies of the world in view, each a casing and a
    // line capsule of a centre and 16 rim points.
    EXPECT_EQ(client_.countryVertices.size(), 2u * 2u * 2u * 17u);
    for (const auto& [x, y] : {std::pair{300, 300}, {300, 350}, {320, 350}, {339, 350}})
        EXPECT_EQ(harness_.pixel(pixels, x, y), lineGold) << x << "," << y;
}

// At scale 4 one world is 443 pixels wide; the date line lies at screen x 200 + 443 k.
TEST_F(CountryLayer, CountryAcrossTheDateLineIsDrawnWholeInEveryCopy)
{
    const double period = 64 * sqrt3;
    client_.camera = {200.0 - 443.0, 100.0, 443.0 / period, 1.0, 1.0};
    client_.selectedCountry = seam;
    const auto pixels = border();
    for (const int dateLine : {200, 643}) {
        EXPECT_GT(count(pixels, lineGold, dateLine - 30, dateLine - 3), 20) << dateLine;
        EXPECT_GT(count(pixels, lineGold, dateLine + 3, dateLine + 30), 20) << dateLine;
    }
    int differing = 0;
    for (int y = Client::topbar; y < harness_.height() - Client::footer; ++y)
        for (int x = 140; x < 260; ++x)
            differing += harness_.pixel(pixels, x, y) != harness_.pixel(pixels, x + 443, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(CountryLayer, RendererStateIsRestoredAlsoWhenDrawingThrows)
{
    SDL_Renderer* const renderer = harness_.renderer();
    const SDL_Rect view{10, 20, 500, 400};
    const SDL_Rect clip{30, 40, 50, 60};
    for (const auto& [country, throws] : {std::pair{middle, false}, {99u, true}}) {
        SDL_RenderSetScale(renderer, 2.0f, 1.5f);
        SDL_RenderSetViewport(renderer, &view);
        SDL_RenderSetClipRect(renderer, &clip);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_ADD);
        SDL_SetRenderDrawColor(renderer, 1, 2, 3, 4);
        SDL_Texture* const target = SDL_GetRenderTarget(renderer);
        client_.selectedCountry = country;
        if (throws)
            EXPECT_THROW(client_.renderCountry(renderer), std::out_of_range);
        else
            client_.renderCountry(renderer);
        EXPECT_EQ(client_.borderDrawCalls, throws ? 0u : 1u);

        EXPECT_EQ(SDL_GetRenderTarget(renderer), target);
        float sx = 0;
        float sy = 0;
        SDL_RenderGetScale(renderer, &sx, &sy);
        EXPECT_EQ(sx, 2.0f);
        EXPECT_EQ(sy, 1.5f);
        SDL_Rect got{};
        SDL_RenderGetViewport(renderer, &got);
        EXPECT_TRUE(SDL_RectEquals(&got, &view)) << got.x << " " << got.y << " " << got.w << " " << got.h;
        EXPECT_TRUE(SDL_RenderIsClipEnabled(renderer));
        SDL_RenderGetClipRect(renderer, &got);
        EXPECT_TRUE(SDL_RectEquals(&got, &clip)) << got.x << " " << got.y << " " << got.w << " " << got.h;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_GetRenderDrawBlendMode(renderer, &blend);
        EXPECT_EQ(blend, SDL_BLENDMODE_ADD);
        SDL_Color c{};
        SDL_GetRenderDrawColor(renderer, &c.r, &c.g, &c.b, &c.a);
        EXPECT_EQ(SdlHarness::argb(c), SdlHarness::argb({1, 2, 3, 4}));
    }
}

}  // namespace
}  // namespace kelmar
