// New games started with N in a real X window, as a player presses it: the window keeps
// answering however often it is pressed, and every new game is the one loaded at start-up,
// whatever happened to the data folder since.
#include "Process.h"
#include "ProgramCopy.h"
#include "TempFolder.h"
#include "XServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kelmar::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* newGameLine = " INFO: Neue Partie\n";

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The program in a window of its own display, ended with SIGTERM (which SDL turns into a quit
// request) or killed when a test stops early.
class Game {
public:
    Game(const XServer& x, const fs::path& program) : x_(x), process_(x.start(program.string(), {}))
    {
        // Waits for the window, then puts the mouse at a fixed place over the map.
        const ProcessResult window = x_.run("/usr/bin/timeout", {"120", "xdotool", "search", "--sync", "--onlyvisible",
                                                                 "--name", "Dravelin", "mousemove", "--window", "%1",
                                                                 "300", "400"});
        if (window.exitCode != 0) {
            const std::string log = readFile(process_.errPath);
            stop();
            throw std::runtime_error("no window: " + log);
        }
    }
    ~Game()
    {
        if (!finished_)
            stop();
    }

    void press(int times) const
    {
        std::vector<std::string> arguments{"key", "--delay", "30"};
        arguments.insert(arguments.end(), times, "n");
        x_.run("/usr/bin/xdotool", arguments);
    }

    // Waits until the log shows that many new games; false when it does not within the time or
    // the program ended.
    bool waitForNewGames(std::size_t count, std::chrono::seconds limit) const
    {
        for (const auto end = Clock::now() + limit; Clock::now() < end && running(); std::this_thread::sleep_for(10ms))
            if (occurrences(readFile(process_.errPath), newGameLine) >= count)
                return true;
        return false;
    }

    // Starts a new game and returns the screen that shows it. A second new game, the same as the
    // first, is answered only after the first one's frame was presented.
    std::string newGameScreen(std::size_t& newGames, const fs::path& folder) const
    {
        for (int i = 0; i < 2; ++i) {
            press(1);
            if (!waitForNewGames(++newGames, 300s))
                return "";
        }
        return screen(folder);
    }

    // The screen once two captures in a row agree.
    std::string screen(const fs::path& folder) const
    {
        const std::string file = (folder / "screen.xwd").string();
        std::string last;
        for (int i = 0; i < 50; ++i) {
            x_.run("/usr/bin/xwd", {"-root", "-silent", "-out", file});
            std::string now = readFile(file);
            if (now == last)
                return now;
            last = std::move(now);
            std::this_thread::sleep_for(100ms);
        }
        return "";
    }

    ProcessResult quit()
    {
        kill(process_.pid, SIGTERM);
        finished_ = true;
        return finishProcess(process_);
    }

private:
    void stop()
    {
        kill(process_.pid, SIGKILL);
        finishProcess(process_);
    }

    // Looks without reaping, so that quit still collects the exit code.
    bool running() const
    {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(process_.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    }

    const XServer& x_;
    StartedProcess process_;
    bool finished_ = false;
};

TEST(Restart, TwentyNewGamesInARowLeaveTheWindowAnswering)
{
    const TempFolder folder;
    const XServer x;
    Game game(x, installProgram(folder.path()));
    // The first one is answered once start-up is over.
    game.press(1);
    ASSERT_TRUE(game.waitForNewGames(1, 300s));
    game.press(20);
    const Clock::time_point pressed = Clock::now();
    // A second, with room for a loaded machine; rebuilding the game took two seconds a press.
    EXPECT_TRUE(game.waitForNewGames(21, 5s));
    EXPECT_LT(Clock::now() - pressed, 5s);
    const ProcessResult result = game.quit();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(occurrences(result.err, newGameLine), 21u);
}

TEST(Restart, ANewGameAfterTheDataFolderChangedIsTheOriginalOne)
{
    const TempFolder folder;
    const XServer x;
    const fs::path program = installProgram(folder.path() / "game");
    const std::string units = readFile(program.parent_path() / "data" / "units.json");
    Game game(x, program);
    std::size_t newGames = 0;
    const std::string original = game.newGameScreen(newGames, folder.path());
    ASSERT_FALSE(original.empty());

    const std::string otherWorld =
        nlohmann::json{{"schema_version", 3}, {"width", 48}, {"height", 24}, {"name", "Andere Welt"},
                       {"layout", "odd-r"}, {"wrap_horizontal", true}, {"kind", "world"},
                       {"terrain_rows", std::vector<std::string>(24, "w8p32w8")}, {"river_edges", nlohmann::json::array()}}
            .dump();
    const struct {
        const char* file;
        std::optional<std::string> content;
    } changes[] = {
        {"world.json", std::nullopt},
        {"units.json", units.substr(0, units.size() / 2)},
        {"battles.json", ""},
        {"world.json", otherWorld},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.file);
        replaceDataFile(program, change.file, change.content);
        EXPECT_TRUE(game.newGameScreen(newGames, folder.path()) == original);
    }
    const ProcessResult result = game.quit();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find(" ERROR: "), std::string::npos) << result.err;
}

}  // namespace
}  // namespace kelmar::test
