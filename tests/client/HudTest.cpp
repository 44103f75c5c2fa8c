// The heads-up display on the built-in world, drawn and read back.
#include "Client.h"
#include "SdlHarness.h"
#include "SharedClient.h"
#include "SyntheticInput.h"
#include "WorldLoading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kelmar {
namespace {

using test::SdlHarness;

const std::filesystem::path data = KELMAR_DATA_DIR;

// Nothing of the program draws in this colour.
constexpr SDL_Color key{255, 0, 255, 255};

class Hud : public test::SharedClient<Hud> {
public:
    static std::unique_ptr<Client> load(SDL_Renderer* renderer)
    {
        return test::loadWholeWorld(renderer, data);
    }

protected:
    void SetUp() override
    {
        SharedClient::SetUp();
        resize(1280, 850);
        client_->selectedUnit.reset();
        client_->selectedCountry.reset();
        client_->showLog = false;
        client_->legendVisible = false;
        test::mouseTo(*client_, {-1.0, -1.0});
    }

    static void resize(int width, int height)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = width;
        e.window.data2 = height;
        client_->event(e);
    }

    // What draw() puts on a target cleared to the key colour.
    static std::vector<std::uint32_t> drawnAlone(const std::function<void(SDL_Renderer*)>& draw)
    {
        harness_->clear(key);
        draw(harness_->renderer());
        return harness_->read();
    }

    static std::vector<std::uint32_t> frame()
    {
        harness_->clear(key);
        client_->render(harness_->renderer());
        return harness_->read();
    }
};

// The mouse on the Baltic off the German coast: the hover box names the sea and, in a row of
// its own, the country with its flag, down to its lowest line.
void hoverSeaOfACountry(Client& c)
{
    c.centerOn(hexToWorld(c.map.hexAtGeography({13.5, 54.6})), 5.0);
    test::mouseTo(c, {(c.width - Client::sidebar) / 2.0, (c.height - Client::topbar - Client::footer) / 2.0 + Client::topbar});
}

// The country whose label in the title bar is the longest.
std::uint32_t longestTitle(Client& c)
{
    std::uint32_t longest = 0;
    std::size_t length = 0;
    for (std::uint32_t i = 0; i < c.countries.entries.size(); ++i) {
        c.selectedCountry = i;
        if (c.countrySelectionLabel().size() > length) {
            length = c.countrySelectionLabel().size();
            longest = i;
        }
    }
    return longest;
}

TEST_F(Hud, AtTheMinimumSizeEveryBlockShowsWhole)
{
    Client& c = *client_;
    resize(1000, 800);
    c.selectedCountry = longestTitle(c);
    hoverSeaOfACountry(c);
    ASSERT_TRUE(c.hoveredSea && c.hoveredCountry);
    c.selectUnit(c.army.units().front().id, false);
    const std::vector<std::uint32_t> whole = frame();
    const std::vector<std::pair<const char*, std::function<void(SDL_Renderer*)>>> blocks = {
        {"title", [&](SDL_Renderer* r) { c.renderCountryTitle(r, c.countries.entries[*c.selectedCountry]); }},
        {"unit list", [&](SDL_Renderer* r) { c.renderUnitList(r); }},
        {"selection", [&](SDL_Renderer* r) { c.renderSelection(r); }},
        {"hover box", [&](SDL_Renderer* r) { c.renderHoverBox(r); }},
        {"turn button", [&](SDL_Renderer* r) { c.renderTurnButton(r); }},
    };
    const SdlHarness& h = *harness_;
    for (const auto& [name, draw] : blocks) {
        const std::vector<std::uint32_t> alone = drawnAlone(draw);
        int inked = 0;
        int covered = 0;
        for (std::size_t i = 0; i < alone.size(); ++i)
            if (alone[i] != SdlHarness::argb(key)) {
                ++inked;
                covered += whole[i] != alone[i];
            }
        EXPECT_GT(inked, 100) << name;
        EXPECT_EQ(covered, 0) << name << " first drawn at y " << std::distance(alone.begin(),
            std::find_if(alone.begin(), alone.end(), [](std::uint32_t p) { return p != SdlHarness::argb(key); })) / h.width();
    }
}

TEST_F(Hud, TheBattleLogCoversTheSelectionBlockWhole)
{
    Client& c = *client_;
    c.showLog = true;
    const auto panelBelowTheMinimap = [&] {
        const std::vector<std::uint32_t> pixels = frame();
        std::vector<std::uint32_t> panel;
        for (int y = 262; y < 690; ++y)
            for (int x = c.width - Client::sidebar; x < c.width; ++x)
                panel.push_back(harness_->pixel(pixels, x, y));
        return panel;
    };
    const std::vector<std::uint32_t> unselected = panelBelowTheMinimap();
    c.selectUnit(c.army.units().front().id, false);
    EXPECT_TRUE(panelBelowTheMinimap() == unselected);
}

TEST_F(Hud, TheLegendShowsTheCityMarkerInTheCityRow)
{
    Client& c = *client_;
    c.legendVisible = true;
    const Point centre{c.width - 232.0, 297.0 + 31 * static_cast<int>(Terrain::City)};
    const std::vector<std::uint32_t> legend = drawnAlone([&](SDL_Renderer* r) { c.renderLegend(r); });
    const std::vector<std::uint32_t> marker =
        drawnAlone([&](SDL_Renderer* r) { c.cityGraphics.draw(r, centre, 34, -1); });
    const SdlHarness& h = *harness_;
    int inked = 0;
    int different = 0;
    // The rows above and below reach 3 pixels into the square of the city's row.
    for (int y = static_cast<int>(centre.y) - 13; y < centre.y + 13; ++y)
        for (int x = static_cast<int>(centre.x) - 17; x < centre.x + 17; ++x) {
            inked += h.pixel(marker, x, y) != SdlHarness::argb(key);
            different += h.pixel(legend, x, y) != h.pixel(marker, x, y);
        }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(different, 0);
}

}  // namespace
}  // namespace kelmar
