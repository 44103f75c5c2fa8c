// The client on the built-in world of the data directory.
#include "Client.h"
#include "Primitives.h"
#include "SdlHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kelmar {
namespace {

using test::SdlHarness;

const std::filesystem::path data = KELMAR_DATA_DIR;

class RealWorld : public testing::Test {
protected:
    static void SetUpTestSuite() { client_ = new Client(Map::load(data / "world.json"), {}); }
    static void TearDownTestSuite() { delete client_; }
    static Client* client_;
};

Client* RealWorld::client_ = nullptr;

TEST_F(RealWorld, GameFieldsRoundTripThroughWorldPositions)
{
    const Client& client = *client_;
    const Map& grid = client.gameMap();
    ASSERT_TRUE(client.regularMap);
    for (int r = 0; r < grid.height(); r += 97)
        for (const int c : {0, 1, grid.width() / 2, grid.width() - 2, grid.width() - 1}) {
            const Hex h = grid.hexAt(c, r);
            ASSERT_EQ(client.gameAt(client.gameWorld(h)), h) << c << "," << r;
        }
}

TEST_F(RealWorld, ViennaIsLandAndTheAtlanticWater)
{
    const Map& grid = client_->gameMap();
    EXPECT_NE(grid.at(grid.hexAtGeography({16.37, 48.21})).terrain, Terrain::Water);
    EXPECT_EQ(grid.at(grid.hexAtGeography({-35.0, 40.0})).terrain, Terrain::Water);
}

TEST_F(RealWorld, StartViewDrawsTheMap)
{
    const SdlHarness h;
    client_->fit();
    client_->render(h.renderer());
    const auto pixels = h.read();
    // Mid-Atlantic and the middle of the Sahara.
    const auto shown = [&](Point geography) {
        const Point p = client_->camera.toScreen(hexToWorld(client_->map.hexAtGeography(geography)));
        return h.pixel(pixels, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_EQ(shown({-35.0, 40.0}), SdlHarness::argb(color(Terrain::Water)));
    EXPECT_EQ(shown({13.0, 24.0}), SdlHarness::argb(color(Terrain::Desert)));
}

}  // namespace
}  // namespace kelmar
