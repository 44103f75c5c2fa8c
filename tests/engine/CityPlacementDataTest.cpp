// The built-in urban areas put every centre on a game field of its own, or start-up would fail.
#include "Map.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

namespace kelmar {
namespace {

const std::filesystem::path data = KELMAR_DATA_DIR;

struct Anchor {
    double score = std::numeric_limits<double>::infinity();
    std::int64_t key = 0;
    std::optional<Hex> field;
};

// The anchor search of the start-up: the built-up field of the centre's own area nearest to it,
// at most 2 fields away (4 from a centre in the water).
std::vector<Anchor> anchors(const Map& map, const nlohmann::json& urban)
{
    const auto& centres = urban.at("cities");
    std::vector<Anchor> result(centres.size());
    const int width = map.width();
    for (const auto& entry : urban.at("fields")) {
        const int row = entry[0], column = entry[1], centre = entry[2];
        // Columns become axial coordinates by taking off half the row, rounded down: row 5, column
        // 7 gives q = 7 - 2 = 5.
        const Hex field{column - row / 2, row};
        if (centre < 0 || map.at(field).terrain != Terrain::City)
            continue;
        const Point at{centres[centre].at("longitude").get<double>(), centres[centre].at("latitude").get<double>()};
        const Hex home = map.hexAtGeography(at);
        int steps = std::numeric_limits<int>::max();
        // The map wraps, so the field is also measured one width to either side. On a map 36 wide,
        // columns 0 and 35 of a row are then 1 step apart, not 35.
        for (const int shift : {-width, 0, width})
            steps = std::min(steps, distance({field.q + shift, field.r}, home));
        if (steps > (map.at(home).terrain == Terrain::Water ? 4 : 2))
            continue;
        // The remainder folds the difference into half a map width either way, so a centre just
        // across the date line still scores as near.
        const double dx = std::remainder((field.q + field.r / 2.0) * sqrt3 - (180 + at.x) * sqrt3 * width / 360,
                                         width * sqrt3);
        // Latitude 90 lies half a row above row 0; with 18 rows, latitude 85 gives 18 * 5 / 180 -
        // 0.5 = 0.
        const double dy = 1.5 * field.r - (map.height() * (90 - at.y) / 180 - 0.5) * 1.5;
        const double score = dx * dx + dy * dy;
        // Equal scores go to the lower row, then the lower column, so the order of the listed
        // fields does not matter.
        const std::int64_t key = std::int64_t{row} * width + column;
        Anchor& best = result[static_cast<std::size_t>(centre)];
        if (score < best.score || (score == best.score && key < best.key))
            best = {score, key, field};
    }
    return result;
}

TEST(CityPlacementData, EveryUrbanCentreStandsOnAGameFieldOfItsOwn)
{
    const Map map = Map::load(data / "world.json");
    const double ratio = (1.0 / 0.666425773136049) / (map.height() * sqrt3 / map.width());
    const Map grid = Map::regularWorld(map, ratio);
    std::ifstream file(data / "urban.json");
    const auto urban = nlohmann::json::parse(file);
    std::unordered_set<std::int64_t> taken;
    std::size_t anchored = 0;
    for (const Anchor& anchor : anchors(map, urban)) {
        if (!anchor.field)
            continue;
        ++anchored;
        const auto field = grid.canonical(worldToHex(grid.gridPoint(hexToWorld(*anchor.field))));
        // The field is dereferenced next, so the test has to stop here when there is none.
        ASSERT_TRUE(field.has_value());
        EXPECT_TRUE(taken.insert(std::int64_t{field->r} * grid.width() + grid.column(*field)).second)
            << "two centres on game field " << field->q << ", " << field->r;
    }
    // Centres without an anchor were skipped above; this is where they fail the test.
    EXPECT_EQ(anchored, urban.at("cities").size());
    // Keeps a nearly empty city list from passing the equality above.
    EXPECT_GE(anchored, 5000u);
}

}  // namespace
}  // namespace kelmar
