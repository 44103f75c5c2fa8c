// The cities of the built-in world, loaded as the program loads them.
#include "Client.h"
#include "Palette.h"
#include "SdlHarness.h"
#include "WorldLoading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace kelmar {
namespace {

using test::SdlHarness;

const std::filesystem::path data = KELMAR_DATA_DIR;

bool placed(const Client& client, const std::vector<Client::CityPlacement>& placements, const std::string& name)
{
    return std::any_of(placements.begin(), placements.end(),
                       [&](const auto& p) { return client.cities[p.index].name == name; });
}

// Labels never overlap, and picking at a label or a marker finds the city drawn there.
void expectPickingMatchesDrawing(const SdlHarness& h, const Client& client, const std::string& view)
{
    const auto placements = client.cityPlacements();
    h.clear({255, 255, 255, 255});
    client.renderCities(h.renderer());
    const auto pixels = h.read();
    int labels = 0;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Client::CityPlacement& p = placements[i];
        // Markers closer than 5 pixels pick the first of them.
        const auto near = [&](std::uint32_t city) {
            return std::any_of(placements.begin(), placements.end(), [&](const auto& q) {
                return q.index == city && std::hypot(q.x - p.x, q.y - p.y) <= 5.0;
            });
        };
        const std::optional<std::uint32_t> atMarker = client.cityAt({double(p.x), double(p.y)});
        EXPECT_TRUE(atMarker && near(*atMarker)) << view << ": " << client.cities[p.index].name;
        if (!p.label)
            continue;
        ++labels;
        const LabelRect& l = *p.label;
        for (std::size_t j = i + 1; j < placements.size(); ++j)
            if (placements[j].label)
                EXPECT_FALSE(l.overlaps(*placements[j].label)) << view << ": " << client.cities[p.index].name;
        EXPECT_EQ(client.cityAt({l.x + l.w / 2.0, l.y + l.h / 2.0}), p.index) << view;
        EXPECT_EQ(h.pixel(pixels, l.x - 2, l.y - 2), SdlHarness::argb(background)) << view;
    }
    EXPECT_GT(labels, 10) << view;
}

TEST(RealWorldCities, EuropeFromTheWholeWorldToTheDetailZoom)
{
    const SdlHarness h;
    Client client(Map::load(data / "world.json"), loadCities(data / "cities.json"));
    loadWorldData(client, h.renderer(), data, data / "world.json", true);

    client.fit();
    const auto world = client.cityPlacements();
    for (const char* capital : {"Paris", "Wien", "Peking", "Washington"})
        EXPECT_TRUE(placed(client, world, capital)) << capital;
    EXPECT_FALSE(placed(client, world, "Graz"));
    expectPickingMatchesDrawing(h, client, "Welt");

    for (const double zoom : {0.5, 2.0}) {
        client.focusGeography({12.0, 50.0}, zoom);
        expectPickingMatchesDrawing(h, client, "Europa " + std::to_string(zoom));
    }
    EXPECT_TRUE(placed(client, client.cityPlacements(), "Graz"));

    client.focusGeography({16.37, 48.2}, 14.0);
    const auto detail = client.cityPlacements();
    const bool urbanCentreDrawn = std::any_of(detail.begin(), detail.end(), [&](const auto& p) {
        return client.cities[p.index].tier == 3 && p.symbolSize > 0;
    });
    EXPECT_TRUE(urbanCentreDrawn);
    expectPickingMatchesDrawing(h, client, "Wien");
}

}  // namespace
}  // namespace kelmar
