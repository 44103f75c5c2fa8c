// The files named on the command line: a map that is no file is refused at once, an output never
// replaces an input, and an output that cannot be written is said by name.
#include "Process.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kelmar::test {
namespace {

namespace fs = std::filesystem;

const std::string binary = KELMAR_BINARY;
// Long enough for a sanitized build on a loaded machine; a run that blocks or reads without end
// is killed all the same.
constexpr unsigned timeLimit = 1200;

const char* const smallMap =
    R"({"schema_version":1,"width":2,"height":1,"name":"Klein","tiles":[)"
    R"({"q":0,"r":0,"terrain":"plain"},{"q":1,"r":0,"terrain":"forest"}],"river_edges":[]})";

bool logged(const ProcessResult& result, const std::string& priority, const std::string& message)
{
    return result.err.find(" " + priority + ": " + message + "\n") != std::string::npos;
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(FileOptions, AMapThatIsNoFileIsRefusedBeforeTheWindowOpens)
{
    const TempFolder folder;
    const fs::path fifo = folder.path() / "fifo.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        fs::path map;
        std::string message;
    } cases[] = {
        {"/dev/zero", "/dev/zero: Keine regulaere Datei"},
        {"/dev/urandom", "/dev/urandom: Keine regulaere Datei"},
        {fifo, fifo.string() + ": Keine regulaere Datei"},
        {folder.path(), folder.path().string() + ": Verzeichnis statt Datei"},
    };
    for (const auto& c : cases) {
        const ProcessResult result = runProcess(binary, {"--map", c.map.string()}, timeLimit);
        EXPECT_EQ(result.exitCode, 1) << c.map;
        EXPECT_TRUE(logged(result, "ERROR", "kelmar: " + c.message)) << result.err;
        EXPECT_EQ(result.err.find("Renderer:"), std::string::npos) << result.err;
    }
}

// A program of its own whose data directory holds a copy of one data file, so that nothing of
// the real data is at stake.
struct Installed {
    fs::path program;
    fs::path dataFile;
};

Installed install(const fs::path& folder)
{
    fs::create_directories(folder / "data");
    fs::copy_file(fs::path(binary).parent_path() / "data" / "units.json", folder / "data" / "units.json");
    fs::copy_file(binary, folder / "kelmar.bin");
    return {folder / "kelmar.bin", folder / "data" / "units.json"};
}

TEST(FileOptions, AnOutputNamingAnInputIsAWrongInvocation)
{
    const TempFolder folder;
    const fs::path map = folder.write("maps/map.json", smallMap);
    fs::create_symlink(map, folder.path() / "link.json");
    fs::create_hard_link(map, folder.path() / "hard.json");
    const Installed installed = install(folder.path() / "installed");
    fs::create_symlink(installed.dataFile, folder.path() / "units-link.json");
    const std::string mapText = readFile(map);
    const std::string unitsText = readFile(installed.dataFile);
    const std::string respelled = (folder.path() / "maps" / ".." / "maps" / "." / "map.json").string();
    const struct {
        std::string option;
        std::string output;
    } cases[] = {
        {"--log", map.string()},
        {"--screenshot", map.string()},
        {"--log", (folder.path() / "link.json").string()},
        {"--screenshot", (folder.path() / "hard.json").string()},
        {"--log", respelled},
        {"--screenshot", installed.dataFile.string()},
        {"--log", (folder.path() / "units-link.json").string()},
    };
    for (const auto& c : cases) {
        const ProcessResult result =
            runProcess(installed.program.string(), {"--map", map.string(), c.option, c.output}, timeLimit);
        EXPECT_EQ(result.exitCode, 2) << c.option << " " << c.output;
        EXPECT_TRUE(logged(result, "ERROR", "kelmar: " + c.option + " darf keine Eingabedatei sein: " + c.output))
            << result.err;
        // Refused before anything was written or started.
        EXPECT_EQ(result.err.find("Kelmar 0.0.0"), std::string::npos) << result.err;
        EXPECT_EQ(readFile(map), mapText);
        EXPECT_EQ(readFile(installed.dataFile), unitsText);
    }
}

// A map still to be made and the log as the picture are refused before either is written.
TEST(FileOptions, AnOutputThatWouldBecomeAnInputOrTheOtherOutputIsAWrongInvocation)
{
    const TempFolder folder;
    const fs::path map = folder.write("map.json", smallMap);
    const fs::path missing = folder.path() / "new.json";
    const fs::path log = folder.path() / "run.log";
    const struct {
        std::vector<std::string> arguments;
        std::string message;
        fs::path unwritten;
    } cases[] = {
        {{"--map", missing.string(), "--log", missing.string()},
         "kelmar: --log darf keine Eingabedatei sein: " + missing.string(), missing},
        {{"--map", map.string(), "--log", log.string(), "--screenshot", log.string()},
         "kelmar: --screenshot darf nicht die Log-Datei sein: " + log.string(), log},
    };
    for (const auto& c : cases) {
        const ProcessResult result = runProcess(binary, c.arguments, timeLimit);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_TRUE(logged(result, "ERROR", c.message)) << result.err;
        EXPECT_FALSE(fs::exists(c.unwritten)) << c.unwritten;
    }
}

TEST(FileOptions, ALogThatCannotBeWrittenIsSaidOnceAndTheRunGoesOn)
{
    const TempFolder folder;
    const fs::path map = folder.write("map.json", smallMap);
    const fs::path image = folder.path() / "frame.bmp";
    const ProcessResult result =
        runProcess(binary, {"--map", map.string(), "--log", "/dev/full", "--screenshot", image.string()}, timeLimit);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(count(result.err, " WARN: "), 1u) << result.err;
    EXPECT_TRUE(logged(result, "WARN", "kelmar: Log-Datei kann nicht geschrieben werden: /dev/full")) << result.err;
    EXPECT_TRUE(logged(result, "INFO", "Kelmar 0.0.0-55-ga322163")) << result.err;
    EXPECT_EQ(readFile(image).substr(0, 2), "BM");
}

// A FIFO without a reader would block whoever opens it for writing.
TEST(FileOptions, AnOutputThatCannotBeWrittenIsNamed)
{
    const TempFolder folder;
    const fs::path map = folder.write("map.json", smallMap);
    const fs::path fifo = folder.path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    } cases[] = {
        {{"--screenshot", "/dev/full"}, 1, "Bildschirmfoto kann nicht gespeichert werden: /dev/full"},
        {{"--screenshot", fifo.string()}, 1, "Bildschirmfoto kann nicht gespeichert werden: " + fifo.string()},
        {{"--log", fifo.string()}, 2, "Log-Datei kann nicht angelegt werden: " + fifo.string()},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--map", map.string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProcessResult result = runProcess(binary, arguments, timeLimit);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(logged(result, "ERROR", "kelmar: " + c.message)) << result.err;
    }
}

}  // namespace
}  // namespace kelmar::test
