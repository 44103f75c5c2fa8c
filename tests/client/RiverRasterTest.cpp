#include "MapJson.h"
#include "RiverRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace kelmar {
namespace {

// The raster a camera draws equals the raster of the same sides placed one by one through the
// camera's projection: on a world with edges in scrambled order and in row order, of every width,
// with bridges, for views of every size, those that end at the reach of a copy of a side among
// them, and views wider than the copies a walk works out together.
TEST(RiverRaster, CameraWalkDrawsWhatTheSideBySideWalkDraws)
{
    const int width = 40;
    const int height = 30;
    std::uint32_t state = 777;
    const auto random = [&](int n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
    };
    const Map plain = test::loadJson(test::worldMap(width, std::vector<std::string>(height, "p40")));
    std::set<std::uint64_t> seen;
    nlohmann::json scrambled = nlohmann::json::array();
    for (int i = 0; i < 900; ++i) {
        const Hex a = plain.hexAt(random(width), random(height));
        const std::vector<Hex> next = plain.adjacent(a);
        const Hex b = next[static_cast<std::size_t>(random(static_cast<int>(next.size())))];
        if (seen.insert(plain.edgeKey(a, b)).second)
            scrambled.push_back({{"a", test::cell(a.q, a.r)},
                                 {"b", test::cell(b.q, b.r)},
                                 {"width_class", 1 + random(3)},
                                 {"bridge", random(9) == 0}});
    }
    // In the order of their upper rows, as a map file's rows give them, the walks take runs of rows.
    nlohmann::json byRows = scrambled;
    std::stable_sort(byRows.begin(), byRows.end(), [](const nlohmann::json& x, const nlohmann::json& y) {
        return std::min(x["a"]["r"].get<int>(), x["b"]["r"].get<int>()) <
               std::min(y["a"]["r"].get<int>(), y["b"]["r"].get<int>());
    });
    for (const nlohmann::json& edges : {scrambled, byRows}) {
        nlohmann::json doc = test::worldMap(width, std::vector<std::string>(height, "p40"));
        doc["river_edges"] = edges;
        const Map map = test::loadJson(doc);
        const WorldRivers rivers{riverSides(map), RiverRows(map)};
        const SDL_Rect area{-7, 11, 230, 170};
        int drawn = 0;
        for (int view = 0; view < 300; ++view) {
            Point lo{random(4000) / 10.0 - 150.0, random(600) / 10.0 - 8.0};
            Point hi{lo.x + random(view % 4 == 0 ? 6000 : 400) / 10.0, lo.y + random(250) / 10.0};
            // Every other view ends at the reach of a side's copy, or at a double beside it.
            if (view % 2 == 1) {
                const auto pick = static_cast<std::size_t>(random(static_cast<int>(rivers.sides.size())));
                const RiverSegment side = rivers.sides[pick];
                const double reach = (side.a.x + side.b.x) * 0.5 + (random(3) - 1) * map.period();
                const double end = view % 4 == 1 ? reach + 1.0 : reach - 1.0;
                const double toward[] = {-1e300, end, 1e300};
                (view % 4 == 1 ? lo.x : hi.x) = std::nextafter(end, toward[random(3)]);
                if (hi.x < lo.x)
                    std::swap(lo.x, hi.x);
            }
            // The view's corner lands near the area's.
            Camera camera{0.0, 0.0, 0.5 + random(150) / 10.0, 0.8 + random(5) / 10.0, 0.6 + random(5) / 10.0};
            camera.x = area.x + random(60) - 30.0 - lo.x * camera.scale * camera.horizontalScale;
            camera.y = area.y + random(60) - 30.0 - lo.y * camera.scale * camera.verticalScale;
            const SDL_Rect clip{random(40), random(40), 150 + random(41), 100 + random(31)};
            std::vector<std::uint32_t> expected(static_cast<std::size_t>(area.w) * area.h, 0u);
            std::vector<std::uint32_t> shown = expected;
            rasterProjectedRivers(map, rivers, lo, hi, [&](Point p) { return camera.toScreen(p); },
                                  RiverRaster{area, clip, expected});
            rasterRivers(map, rivers, lo, hi, camera, RiverRaster{area, clip, shown});
            drawn += expected != std::vector<std::uint32_t>(expected.size(), 0u);
            ASSERT_EQ(shown, expected) << view;
        }
        EXPECT_GT(drawn, 150);
    }
}

}  // namespace
}  // namespace kelmar
