#include "Process.h"
#include "TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <regex>

namespace kelmar::test {
namespace {

const std::string binary = KELMAR_BINARY;

const char* const usage =
    "Dravelin: Ostvaren - Basiskampf\n"
    "kelmar.bin [--map DATEI.json] [--city NAME] [--country CODE] [--unit ID] [--smoke-test] "
    "[--screenshot DATEI.bmp]\n"
    "           [--log DATEI] [--testmode [--demo-speed F]]\n"
    "--log DATEI: Meldungen mit Zeitstempel zusaetzlich in DATEI schreiben.\n"
    "--testmode: Pruefungen des Smoke-Tests, dann eine feste Tour ueber die Karte\n"
    "            (Welt, Europa, Oesterreich, Wien, Detailzoom, Einheit) und Ende;\n"
    "            speichert nichts. --demo-speed F verkuerzt die Tour um den Faktor F.\n"
    "            Exit-Code 0 = bestanden (\"Test mode: passed\" im Log),\n"
    "            1 = nicht bestanden, 2 = ungueltiger Aufruf.\n"
    "--country CODE: Land waehlen und einpassen (z. B. AUT).\n"
    "--screenshot DATEI.bmp ohne --smoke-test: Startansicht speichern und beenden.\n"
    "--benchmark-pan / --benchmark-zoom: Verschieben oder Zoom messen.\n"
    "Enter: Zug beenden. N: neue Partie. H: Kampfprotokoll.\n"
    "Tab oder Schaltflaeche: Wien / Oesterreich fokussieren. Home: ganze Karte.\n";

// A small operational map: the program opens its window without any data directory.
const char* const operationalMap =
    R"({"schema_version":1,"width":2,"height":1,"name":"Klein","tiles":[)"
    R"({"q":0,"r":0,"terrain":"plain"},{"q":1,"r":0,"terrain":"forest"}],"river_edges":[]})";

ProcessResult run(const std::vector<std::string>& arguments)
{
    return runProcess(binary, arguments);
}

bool logged(const ProcessResult& result, const std::string& priority, const std::string& message)
{
    return result.err.find(" " + priority + ": " + message + "\n") != std::string::npos;
}

TEST(Startup, HelpPrintsTheUsageByteForByte)
{
    for (const auto& arguments : {std::vector<std::string>{"--help"}, {"--help", "--bogus"},
                                  {"--map", "x.json", "--help", "--map"}}) {
        const ProcessResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, usage);
    }
}

struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;
};

TEST(Startup, WrongInvocationsEndWithExitCodeTwo)
{
    const UsageCase cases[] = {
        {{"--bogus", "--help"}, "Unbekannte oder unvollstaendige Option: --bogus"},
        {{"--map"}, "Unbekannte oder unvollstaendige Option: --map"},
        {{"--smoke-test", "--log"}, "Unbekannte oder unvollstaendige Option: --log"},
        {{"extra"}, "Unbekannte oder unvollstaendige Option: extra"},
        {{"--demo-speed", "0"}, "Ungueltiger Wert fuer --demo-speed: 0"},
        {{"--demo-speed", "-1"}, "Ungueltiger Wert fuer --demo-speed: -1"},
        {{"--demo-speed", "2x"}, "Ungueltiger Wert fuer --demo-speed: 2x"},
        {{"--demo-speed", ""}, "Ungueltiger Wert fuer --demo-speed: "},
        {{"--demo-speed", "nan"}, "Ungueltiger Wert fuer --demo-speed: nan"},
        {{"--demo-speed", "inf"}, "Ungueltiger Wert fuer --demo-speed: inf"},
        {{"--demo-speed", "1e-300"}, "Ungueltiger Wert fuer --demo-speed: 1e-300"},
        {{"--demo-speed", "0.001"}, "Ungueltiger Wert fuer --demo-speed: 0.001"},
        {{"--demo-speed", "1e300"}, "Ungueltiger Wert fuer --demo-speed: 1e300"},
        {{"--demo-speed", "100000"}, "Ungueltiger Wert fuer --demo-speed: 100000"},
        {{"--log", "/nonexistent-folder/kelmar.log"},
         "Log-Datei kann nicht angelegt werden: /nonexistent-folder/kelmar.log"},
    };
    for (const UsageCase& c : cases) {
        const ProcessResult result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_TRUE(logged(result, "ERROR", "kelmar: " + c.message)) << result.err;
        EXPECT_EQ(result.out, "");
        // Refused before anything else started.
        EXPECT_EQ(result.err.find("Kelmar 0.0.0"), std::string::npos) << c.message;
    }
}

TEST(Startup, BadUnitIdsEndWithExitCodeOne)
{
    const UsageCase cases[] = {{{"--unit", "0"}, "Ungueltige Einheiten-ID"},
                               {{"--unit", "3a"}, "Ungueltige Einheiten-ID"},
                               {{"--unit", "-4"}, "Ungueltige Einheiten-ID"},
                               {{"--unit", "abc"}, "Ungueltige Einheiten-ID"},
                               {{"--unit", "99999999999"}, "Ungueltige Einheiten-ID"},
                               {{"--unit", "-99999999999"}, "Ungueltige Einheiten-ID"}};
    for (const UsageCase& c : cases) {
        const ProcessResult result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.message;
        EXPECT_TRUE(logged(result, "ERROR", "kelmar: " + c.message)) << result.err;
    }
}

TEST(Startup, LogLinesCarryTimeMillisecondsAndPriority)
{
    const TempFolder folder;
    const auto log = folder.path() / "kelmar.log";
    const ProcessResult result =
        run({"--log", log.string(), "--testmode", "--map", (folder.path() / "none.json").string()});
    EXPECT_EQ(result.exitCode, 1);
    const std::string written = readFile(log);
    EXPECT_EQ(written, result.err);
    const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (INFO|ERROR): [^\n]*\n)");
    const std::string first = written.substr(0, written.find('\n') + 1);
    EXPECT_TRUE(std::regex_match(first, line)) << first;
    EXPECT_TRUE(logged(result, "INFO", "Kelmar 0.0.0-55-ga322163"));
    EXPECT_TRUE(logged(result, "INFO", "Test mode: Pruefungen und Tour ueber die Karte"));
    EXPECT_TRUE(logged(result, "ERROR", "kelmar: Karte kann nicht geoeffnet werden: " +
                                            (folder.path() / "none.json").string()));
    EXPECT_TRUE(logged(result, "INFO", "Test mode: failed"));
}

TEST(Startup, BrokenMapEndsWithItsMessage)
{
    const TempFolder folder;
    const auto map = folder.write("map.json", R"({"schema_version": 5})");
    const ProcessResult result = run({"--map", map.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(logged(result, "ERROR",
                       "kelmar: " + map.string() +
                           ": Nicht unterstuetzte Karten-Schemaversion (erwartet: 1 bis 3)"))
        << result.err;
    EXPECT_EQ(result.err.find("Renderer:"), std::string::npos);
}

// The colour at (x, y) of a saved BMP file.
SDL_Color bmpPixel(const std::filesystem::path& path, int x, int y)
{
    SDL_Surface* loaded = SDL_LoadBMP(path.string().c_str());
    if (!loaded)
        return {};
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    std::uint32_t value = 0;
    std::memcpy(&value, row + x * 4, 4);
    SDL_FreeSurface(surface);
    return {static_cast<Uint8>(value >> 16), static_cast<Uint8>(value >> 8), static_cast<Uint8>(value),
            static_cast<Uint8>(value >> 24)};
}

struct BmpSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bits = 0;
};

BmpSize bmpSize(const std::string& bytes)
{
    BmpSize size;
    if (bytes.size() < 30 || bytes.compare(0, 2, "BM") != 0)
        return size;
    std::memcpy(&size.width, bytes.data() + 18, 4);
    std::memcpy(&size.height, bytes.data() + 22, 4);
    std::memcpy(&size.bits, bytes.data() + 28, 2);
    return size;
}

TEST(Startup, OperationalMapOpensTheWindowAndSavesTheFourthFrame)
{
    const TempFolder folder;
    const auto map = folder.write("map.json", operationalMap);
    const auto image = folder.path() / "frame.bmp";
    const ProcessResult result =
        run({"--map", map.string(), "--demo-speed", "0.5", "--screenshot", image.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(std::regex_search(result.err, std::regex(R"( INFO: Renderer: \S+( \(software\))?\n)")))
        << result.err;
    const BmpSize size = bmpSize(readFile(image));
    EXPECT_EQ(size.width, 1280);
    EXPECT_EQ(std::abs(size.height), 850);
    EXPECT_EQ(size.bits, 32);
    // The title bar's colour, and the plain field left of the view's centre.
    const SDL_Color corner = bmpPixel(image, 2, 2);
    EXPECT_EQ(corner.r, 16);
    EXPECT_EQ(corner.g, 26);
    EXPECT_EQ(corner.b, 29);
    const SDL_Color field = bmpPixel(image, 431, 449);
    EXPECT_GT(field.g, field.b);
    EXPECT_GT(field.g, 60);
}

TEST(Startup, ScreenshotThatCannotBeWrittenEndsWithExitCodeOne)
{
    const TempFolder folder;
    const auto map = folder.write("map.json", operationalMap);
    const ProcessResult result =
        run({"--map", map.string(), "--screenshot", (folder.path() / "no/such/dir/x.bmp").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(" ERROR: kelmar: "), std::string::npos) << result.err;
}

TEST(Startup, DataDirectoryIsNextToTheExecutable)
{
    const TempFolder folder;
    const auto installed = folder.path() / "kelmar.bin";
    std::filesystem::copy_file(binary, installed);
    const ProcessResult missing = runProcess(installed.string(), {});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(logged(missing, "ERROR", "kelmar: Karte kann nicht geoeffnet werden: " +
                                             (folder.path() / "data" / "world.json").string()))
        << missing.err;
}

}  // namespace
}  // namespace kelmar::test
