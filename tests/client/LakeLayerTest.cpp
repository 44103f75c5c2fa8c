#include "Client.h"
#include "MapJson.h"
#include "Primitives.h"
#include "SdlHarness.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelmar {
namespace {

using test::SdlHarness;

// A lake from 40 degrees west to 40 east on a 64 x 32 world whose western half is plain and
// whose eastern half is city.
const char* const lakesJson = R"({"schema_version": 1, "areas": [
  {"id": "L", "name": "See", "detail": true,
   "polygons": [[[[-40, -20], [40, -20], [40, 20], [-40, 20], [-40, -20]]]]}]})";

enum class Shown { nothing, flat, textured };

class LakeLayer : public testing::Test {
protected:
    LakeLayer() : client(test::loadJson(test::worldMap(64, std::vector<std::string>(32, "p32c32"))), {})
    {
        client.lakes = Seas::load(folder.write("lakes.json", lakesJson));
        client.terrainArt.load(h.renderer(), KELMAR_DATA_DIR);
    }

    std::vector<std::uint32_t> draw()
    {
        h.clear();
        client.renderLakeDetails(h.renderer());
        return h.read();
    }

    test::TempFolder folder;
    const SdlHarness h;
    Client client;
};

TEST_F(LakeLayer, FlatBelowTheDetailZoomTexturedFromItAndNeverInCityFields)
{
    const std::uint32_t black = 0xFF000000;
    const std::uint32_t water = SdlHarness::argb(color(Terrain::Water));

    const struct {
        double scale;
        Shown plain;
        Shown city;
    } cases[] = {
        {5.0, Shown::nothing, Shown::nothing},
        {7.0, Shown::flat, Shown::flat},
        {13.9, Shown::flat, Shown::flat},
        {14.0, Shown::textured, Shown::nothing},
        {20.0, Shown::textured, Shown::nothing},
    };
    for (const auto& c : cases) {
        client.centerOn(hexToWorld(client.map.hexAtGeography({0.0, 0.0})), c.scale);
        const auto pixels = draw();
        // Around the centre of the game field under the source field at a longitude: a source
        // city field makes the game field under its centre a city.
        const Camera game = client.gameCamera();
        const auto sample = [&](double longitude, double dx, double dy) {
            const Hex source = client.map.hexAtGeography({longitude, 0.0});
            const Hex field = worldToHex(client.gameMap().gridPoint(hexToWorld(source)));
            const Point p = game.toScreen(hexToWorld(field));
            const double r = 0.4 * game.scale * std::min(game.horizontalScale, game.verticalScale);
            return h.pixel(pixels, static_cast<int>(p.x + dx * r), static_cast<int>(p.y + dy * r));
        };
        const auto terrainAt = [&](double longitude) {
            const Hex source = client.map.hexAtGeography({longitude, 0.0});
            return client.gameMap().at(worldToHex(client.gameMap().gridPoint(hexToWorld(source)))).terrain;
        };
        ASSERT_EQ(terrainAt(14.0), Terrain::City);
        ASSERT_NE(terrainAt(-14.0), Terrain::City);
        EXPECT_EQ(sample(-60.0, 0, 0), black) << c.scale;
        for (const auto& [longitude, shown] : {std::pair{-14.0, c.plain}, {14.0, c.city}}) {
            int flat = 0;
            int empty = 0;
            for (const double d : {-1.0, -0.5, 0.0, 0.5, 1.0})
                for (const double e : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
                    flat += sample(longitude, d, e) == water;
                    empty += sample(longitude, d, e) == black;
                }
            const int expectedEmpty = shown == Shown::nothing ? 25 : 0;
            EXPECT_EQ(empty, expectedEmpty) << c.scale << " at " << longitude;
            if (shown == Shown::flat) {
                EXPECT_EQ(flat, 25) << c.scale << " at " << longitude;
            }
            if (shown == Shown::textured) {
                EXPECT_LT(flat, 25) << c.scale << " at " << longitude;
            }
        }
    }
}

TEST_F(LakeLayer, PictureIsRedrawnWhenTheViewMoves)
{
    client.centerOn({32 * sqrt3, 23.25}, 10.0);
    const auto first = draw();
    EXPECT_EQ(draw(), first);
    // The lake's western shore, 40 degrees west of the centre, moves with the view.
    client.camera.x += 50.0;
    const auto moved = draw();
    const int shore = static_cast<int>(client.camera.toScreen({140 * sqrt3 * 64 / 360.0, 0}).x);
    EXPECT_EQ(h.pixel(moved, shore + 2, 449), SdlHarness::argb(color(Terrain::Water)));
    EXPECT_EQ(h.pixel(moved, shore - 3, 449), 0xFF000000u);
    EXPECT_NE(h.pixel(first, shore - 3, 449), 0xFF000000u);
}

// The cache texture, in the window's format, changes no pixel against drawing straight, also
// for textured water.
TEST_F(LakeLayer, CachedPictureEqualsTheWaterDrawnStraight)
{
    for (const double scale : {10.0, 20.0}) {
        client.centerOn({32 * sqrt3, 23.25}, scale);
        const auto cached = draw();
        h.clear();
        const SDL_Rect view = client.viewport();
        SDL_RenderSetClipRect(h.renderer(), &view);
        client.drawLakeDetails(h.renderer(), client.straightLayerView());
        SDL_RenderSetClipRect(h.renderer(), nullptr);
        EXPECT_EQ(h.read(), cached) << scale;
    }
}

}  // namespace
}  // namespace kelmar
