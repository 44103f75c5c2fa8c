// The real program on the built-in world, run headless end to end.
#include "Process.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace kelmar::test {
namespace {

const std::filesystem::path binary = KELMAR_BINARY;

int count(const std::string& text, const std::regex& pattern)
{
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern),
                                          std::sregex_iterator()));
}

TEST(Smoke, SelfCheckPassesOnTheBuiltInWorld)
{
    const ProcessResult result = runProcess(binary.string(), {"--smoke-test"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "PASS SDL: Hover, Auswahl, Zoomanker, Drag; Karte 8000x4000\n");
}

TEST(Smoke, SelfCheckPassesInARealX11Window)
{
    const ProcessResult result = runProcess(
        "/usr/bin/xvfb-run", {"-a", "-s", "-screen 0 1600x1000x24", "/usr/bin/env", "SDL_VIDEODRIVER=x11",
                              binary.string(), "--smoke-test"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("PASS SDL: Hover, Auswahl, Zoomanker, Drag; Karte 8000x4000\n"), std::string::npos)
        << result.out;
}

// Xvfb's OpenGL is Mesa's software rasteriser, so the program takes SDL's software renderer
// there, unless the user named a render driver.
TEST(Smoke, SoftwareOpenGlInAnX11WindowGivesWayToTheSoftwareRenderer)
{
    const TempFolder folder;
    const std::string image = (folder.path() / "x11.bmp").string();
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"-u", "SDL_RENDER_DRIVER"}, " INFO: Renderer: software (software)\n"},
        {{"SDL_RENDER_DRIVER=opengl"}, " INFO: Renderer: opengl\n"},
    };
    for (const auto& [driver, line] : cases) {
        std::vector<std::string> arguments = {"-a", "-s", "-screen 0 1600x1000x24", "/usr/bin/env"};
        arguments.insert(arguments.end(), driver.begin(), driver.end());
        arguments.insert(arguments.end(), {"SDL_VIDEODRIVER=x11", binary.string(), "--screenshot", image});
        const ProcessResult result = runProcess("/usr/bin/xvfb-run", arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.err.find(line), std::string::npos) << driver.back() << "\n" << result.err;
    }
}

TEST(Smoke, TestModeToursSixStopsAndPasses)
{
    const ProcessResult result = runProcess(binary.string(), {"--testmode", "--demo-speed", "1000"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(count(result.err, std::regex(R"( INFO: Test mode: Tour [1-6]/6: [^\n]+\n)")), 6) << result.err;
    for (const char* stop : {"Tour 1/6: ganze Weltkarte", "Tour 3/6: Oesterreich", "Tour 4/6: Wien",
                             "Tour 5/6: Oberrhein bei Basel, Detailzoom", "Tour 6/6: erste Einheit"})
        EXPECT_NE(result.err.find(stop), std::string::npos) << stop;
    EXPECT_NE(result.err.find(" INFO: Test mode: passed\n"), std::string::npos);
}

// Maps named on the command line are checked and toured like the built-in world: wrapping
// worlds of a few dozen columns, where the camera moves on by whole periods under zoom and drag
// (24 columns) and the mouse often rests on a city (40 columns), and an operational map
// without geography.
TEST(Smoke, SelfCheckAndTourPassOnNamedMaps)
{
    const TempFolder folder;
    // Land between two seas of a fifth of the width each.
    const auto smallWorld = [](int width, int height) {
        const int sea = width / 5;
        return nlohmann::json{{"schema_version", 2}, {"width", width}, {"height", height}, {"name", "Kleine Welt"},
                              {"layout", "odd-r"}, {"wrap_horizontal", true}, {"kind", "world"},
                              {"terrain_rows", std::vector<std::vector<int>>(height, {sea, width - 2 * sea, sea})},
                              {"river_edges", nlohmann::json::array()}};
    };
    nlohmann::json field = {{"schema_version", 1}, {"width", 10}, {"height", 6}, {"name", "Feld"},
                            {"layout", "odd-r"}, {"tiles", nlohmann::json::array()},
                            {"river_edges", nlohmann::json::array()}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 10; ++c)
            field["tiles"].push_back({{"q", c - r / 2}, {"r", r}, {"terrain", "plain"}});
    const struct {
        std::string file;
        nlohmann::json map;
        std::string size;
    } maps[] = {{"world-24.json", smallWorld(24, 12), "24x12"},
                {"world-40.json", smallWorld(40, 20), "40x20"},
                {"field.json", field, "10x6"}};
    for (const auto& m : maps) {
        SCOPED_TRACE(m.file);
        const std::string path = folder.write(m.file, m.map.dump()).string();
        const ProcessResult check = runProcess(binary.string(), {"--map", path, "--smoke-test"});
        EXPECT_EQ(check.exitCode, 0) << check.err;
        EXPECT_EQ(check.out, "PASS SDL: Hover, Auswahl, Zoomanker, Drag; Karte " + m.size + "\n");
        const ProcessResult tour = runProcess(binary.string(), {"--map", path, "--testmode", "--demo-speed", "1000"});
        EXPECT_EQ(tour.exitCode, 0) << tour.err;
        EXPECT_EQ(count(tour.err, std::regex(R"( INFO: Test mode: Tour [1-6]/6: [^\n]+\n)")), 6) << tour.err;
        EXPECT_NE(tour.err.find(" INFO: Test mode: passed\n"), std::string::npos) << tour.err;
    }
}

struct FocusCase {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
};

TEST(Smoke, FocusOptionsFindTheirPlaces)
{
    const TempFolder folder;
    const std::string image = (folder.path() / "focus.bmp").string();
    const FocusCase cases[] = {
        {{"--country", "aut", "--screenshot", image}, 0, ""},
        {{"--city", "wien", "--screenshot", image}, 0, ""},
        {{"--unit", "4", "--screenshot", image}, 0, ""},
        {{"--country", "xyz"}, 1, "kelmar: Land nicht gefunden: XYZ"},
        {{"--city", "Atlantis"}, 1, "kelmar: Stadt nicht gefunden: ATLANTIS"},
        {{"--unit", "99"}, 1, "kelmar: Einheit nicht gefunden"},
    };
    for (const FocusCase& c : cases) {
        const ProcessResult result = runProcess(binary.string(), c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments[1] << result.err;
        if (!c.message.empty()) {
            EXPECT_NE(result.err.find(" ERROR: " + c.message + "\n"), std::string::npos) << result.err;
        }
    }
}

TEST(Smoke, ScreenshotWithTheSelfCheckIsTakenAfterIt)
{
    const TempFolder folder;
    const auto image = folder.path() / "check.bmp";
    const ProcessResult result = runProcess(binary.string(), {"--smoke-test", "--screenshot", image.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("PASS SDL"), std::string::npos);
    EXPECT_GT(std::filesystem::file_size(image), 1280u * 850u * 4u);
}

TEST(Smoke, BenchmarksPrintThreeLinesEach)
{
    const std::regex pan(R"(PAN zoom (0\.1|4|18): [0-9.e+-]+ ms/frame; border [0-9.e+-]+ ms; [0-9.e+-]+ border draws/frame\n)");
    const std::regex zoom(R"(ZOOM at (0\.1|4|18): [0-9.e+-]+ ms/frame; border [0-9.e+-]+ ms; [0-9.e+-]+ border draws/frame\n)");
    const ProcessResult panning = runProcess(binary.string(), {"--benchmark-pan"});
    EXPECT_EQ(panning.exitCode, 0) << panning.err;
    EXPECT_EQ(count(panning.out, pan), 3) << panning.out;
    // Both options together run the zoom benchmark only.
    const ProcessResult zooming = runProcess(binary.string(), {"--benchmark-pan", "--benchmark-zoom"});
    EXPECT_EQ(zooming.exitCode, 0) << zooming.err;
    EXPECT_EQ(count(zooming.out, zoom), 3) << zooming.out;
    EXPECT_EQ(count(zooming.out, pan), 0);
}

}  // namespace
}  // namespace kelmar::test
