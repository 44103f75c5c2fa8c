// Country borders on the built-in world of the data directory.
#include "Client.h"
#include "SdlHarness.h"
#include "SharedClient.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kelmar {
namespace {

using test::SdlHarness;

const std::filesystem::path data = KELMAR_DATA_DIR;
constexpr std::uint32_t lineGold = 0xFFF0C263;

class RealWorldBorder : public test::SharedClient<RealWorldBorder> {
public:
    static std::unique_ptr<Client> load(SDL_Renderer*)
    {
        return test::loadCountriesOfTheWorld(data);
    }

protected:
    static std::uint32_t country(const std::string& id)
    {
        for (std::size_t i = 0; i < client_->countries.entries.size(); ++i)
            if (client_->countries.entries[i].id == id)
                return static_cast<std::uint32_t>(i);
        throw std::runtime_error("no country " + id);
    }

    // Gold pixels of the border in the screen box x0 .. x1, y0 .. y1 (the map view's rows by default).
    static int gold(const std::vector<std::uint32_t>& pixels, int x0, int x1, int y0 = Client::topbar,
                    int y1 = 850 - Client::footer)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += harness_->pixel(pixels, x, y) == lineGold;
        return n;
    }

    static std::vector<std::uint32_t> border()
    {
        harness_->clear();
        client_->renderCountry(harness_->renderer());
        return harness_->read();
    }

};

// Russia reaches across the date line at the Bering Strait; both sides of the seam are drawn,
// the eastern one from the next copy of the world.
TEST_F(RealWorldBorder, RussiaIsDrawnOnBothSidesOfTheDateLine)
{
    const double seamY = (client_->map.height() * (90.0 - 66.0) / 180.0 - 0.5) * 1.5;
    client_->centerOn({client_->map.period(), seamY}, 1.0);
    client_->selectedCountry = country("RUS");
    const int seam = static_cast<int>(client_->camera.toScreen({client_->map.period(), seamY}).x);
    const auto pixels = border();
    EXPECT_EQ(client_->borderDrawCalls, 1u);
    EXPECT_GT(gold(pixels, seam - 300, seam - 10), 100);
    EXPECT_GT(gold(pixels, seam + 10, seam + 300), 100);
}

TEST_F(RealWorldBorder, AustriaIsFramedByItsBorder)
{
    client_->focusGeography({14.5, 47.3}, 2.0);
    client_->selectedCountry = country("AUT");
    const auto pixels = border();
    EXPECT_EQ(client_->borderDrawCalls, 1u);
    const Point centre = client_->camera.toScreen(hexToWorld(client_->map.hexAtGeography({14.5, 47.3})));
    const int x = static_cast<int>(centre.x);
    const int y = static_cast<int>(centre.y);
    // The border runs west and east of the middle of the country, not through it.
    EXPECT_GT(gold(pixels, 0, x - 100), 100);
    EXPECT_GT(gold(pixels, x + 100, harness_->width() - Client::sidebar), 100);
    EXPECT_EQ(gold(pixels, x - 20, x + 20, y - 20, y + 20), 0);
}

}  // namespace
}  // namespace kelmar
