// Every data file of the built-in world removed, cut in half or emptied: the real program ends
// with that file's loader message and exit code 1, and starts nothing half-loaded.
#include "Process.h"
#include "ProgramCopy.h"
#include "TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

namespace kelmar::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path realData = fs::path(KELMAR_BINARY).parent_path() / "data";

enum class Fault { Missing, Truncated, EmptyObject };
const char* const faultNames[] = {"removed", "cut in half", "replaced by {}"};

// How a JSON data file's loader words its failures.
struct JsonFile {
    std::string name;
    // Followed by the path unless the loader names no path.
    std::string missing;
    bool missingNamesPath;
    // Loaders that put the path and this text before every error of the file's content.
    std::string prefix;
    // The loader's schema message for a file without a version; none where the version is a
    // required key and the JSON reader's own message stands.
    std::optional<std::string> noVersion;
};

const JsonFile jsonFiles[] = {
    {"world.json", "Karte kann nicht geoeffnet werden: ", true, "Ungueltige Kartendaten: ", std::nullopt},
    {"cities.json", "Staedtedaten nicht gefunden: ", true, "Ungueltige Staedtedaten: ", "Unbekanntes Staedteschema"},
    {"units.json", "Einheitendaten fehlen: ", true, "Ungueltige Einheitendaten: ", "Unbekanntes Einheitenschema"},
    {"countries.json", "Laenderdatei nicht lesbar: ", true, "", "Unbekanntes Laenderschema"},
    {"water-territories.json", "Gewaesser-Laenderdatei nicht lesbar: ", true, "", std::nullopt},
    {"seas.json", "Gewaesserdatei nicht lesbar: ", true, "", std::nullopt},
    {"lakes.json", "Gewaesserdatei nicht lesbar: ", true, "", std::nullopt},
    {"river-names.json", "Flussnamen nicht lesbar: ", true, "", std::nullopt},
    {"urban.json", "Stadtgebiete fehlen: ", true, "", "Unbekanntes Stadtgebietsschema"},
    {"city-parameters.json", "Stadtparameter fehlen: ", true, "", "Ungueltiges Stadtparameterschema"},
    {"battles.json", "Szenariodaten fehlen", false, "", "Unbekanntes Szenarioschema"},
    // The flag list is read by the JSON reader alone, and is a list rather than an object.
    {"flags.json",
     "[json.exception.parse_error.101] parse error at line 1, column 1: syntax error while parsing value - unexpected "
     "end of input; expected '[', '{', or a literal",
     false, "", "[json.exception.type_error.302] type must be array, but is object"},
};

const char* const pictures[] = {"flags.bmp", "terrain-icons-v4.bmp", "city-marker.bmp", "city-size-markers.bmp"};

// What the file holds after the fault; nothing for a removed file.
std::optional<std::string> faulted(const std::string& original, Fault fault)
{
    switch (fault) {
    case Fault::Missing: return std::nullopt;
    case Fault::Truncated: return original.substr(0, original.size() / 2);
    case Fault::EmptyObject: return std::string("{}");
    }
    return std::nullopt;
}

// The JSON reader's own message for the text: its syntax error, or the missing version.
std::string readerMessage(const std::string& text)
{
    try {
        (void)json::parse(text).at("schema_version");
    } catch (const json::exception& e) {
        return e.what();
    }
    return "";
}

std::string jsonMessage(const JsonFile& file, Fault fault, const fs::path& path, const std::string& content)
{
    if (fault == Fault::Missing)
        return file.missing + (file.missingNamesPath ? path.string() : "");
    const std::string detail =
        fault == Fault::EmptyObject && file.noVersion ? *file.noVersion : readerMessage(content);
    return file.prefix.empty() ? detail : path.string() + ": " + file.prefix + detail;
}

// SDL's own text for the bytes, which the program passes on.
std::string bmpMessage(Fault fault, const fs::path& path, const std::string& content)
{
    if (fault == Fault::Missing)
        return "Couldn't open " + path.string();
    SDL_Surface* surface = SDL_LoadBMP_RW(SDL_RWFromConstMem(content.data(), static_cast<int>(content.size())), 1);
    SDL_FreeSurface(surface);
    return surface ? "" : SDL_GetError();
}

struct Case {
    std::string file;
    Fault fault;
    fs::path program;
    std::string expected;
    ProcessResult result;
};

// A copy of the program whose data lacks one file or holds other content in its place.
fs::path install(const fs::path& folder, const std::string& file, const std::optional<std::string>& content)
{
    const fs::path program = installProgram(folder);
    replaceDataFile(program, file, content);
    return program;
}

std::vector<Case> cases(const fs::path& root)
{
    std::vector<Case> all;
    auto add = [&](const std::string& file, Fault fault, auto message) {
        const fs::path folder = root / (file + "-" + std::to_string(static_cast<int>(fault)));
        const std::optional<std::string> content = faulted(readFile(realData / file), fault);
        const fs::path program = install(folder, file, content);
        all.push_back({file, fault, program, message(fault, folder / "data" / file, content.value_or("")), {}});
    };
    for (const Fault fault : {Fault::Missing, Fault::Truncated, Fault::EmptyObject}) {
        for (const JsonFile& file : jsonFiles)
            add(file.name, fault, [&](Fault f, const fs::path& path, const std::string& content) {
                return jsonMessage(file, f, path, content);
            });
        for (const char* picture : pictures)
            add(picture, fault, bmpMessage);
    }
    return all;
}

// Each run loads most of the world, so they share the machine's cores.
void runAll(std::vector<Case>& all)
{
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < std::max(2u, std::thread::hardware_concurrency() / 2); ++w)
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < all.size(); i = next++)
                all[i].result = runProcess(all[i].program.string(), {"--smoke-test"});
        });
    for (std::thread& worker : workers)
        worker.join();
}

TEST(StartupFaults, EveryBrokenDataFileEndsWithItsLoadersMessage)
{
    const TempFolder folder;
    std::vector<Case> all = cases(folder.path());
    ASSERT_EQ(all.size(), 3 * (std::size(jsonFiles) + std::size(pictures)));
    runAll(all);
    for (const Case& c : all) {
        SCOPED_TRACE(c.file + " " + faultNames[static_cast<int>(c.fault)]);
        ASSERT_FALSE(c.expected.empty());
        EXPECT_EQ(c.result.exitCode, 1);
        // The error is the last word: nothing ran on after it.
        const std::string line = " ERROR: kelmar: " + c.expected + "\n";
        EXPECT_TRUE(c.result.err.size() >= line.size() &&
                    c.result.err.compare(c.result.err.size() - line.size(), line.size(), line) == 0)
            << "expected\n" << line << "got\n" << c.result.err;
        EXPECT_EQ(c.result.out, "");
    }
}

// The files are read side by side while the grid is built, yet the earliest broken step names
// the error: an empty object fails on its schema, while a later file that is no JSON at all
// would fail with a parse error, often sooner.
TEST(StartupFaults, EarliestBrokenStepDecidesTheMessage)
{
    const struct {
        std::vector<std::pair<std::string, std::string>> files;
        std::string message;
    } earliest[] = {
        {{{"cities.json", "{}"}, {"countries.json", "x"}}, "Ungueltige Staedtedaten: Unbekanntes Staedteschema\n"},
        {{{"units.json", "{}"}, {"seas.json", "x"}}, "Ungueltige Einheitendaten: Unbekanntes Einheitenschema\n"},
        {{{"countries.json", "{}"}, {"water-territories.json", "x"}, {"urban.json", "x"}},
         "kelmar: Unbekanntes Laenderschema\n"},
        {{{"water-territories.json", "{}"}, {"river-names.json", "x"}, {"lakes.json", "x"}},
         "kelmar: [json.exception.out_of_range.403] key 'schema_version' not found\n"},
    };
    const TempFolder folder;
    std::vector<Case> all;
    for (const auto& c : earliest) {
        const fs::path root = folder.path() / std::to_string(all.size());
        const fs::path program = installProgram(root);
        for (const auto& [file, content] : c.files)
            replaceDataFile(program, file, content);
        all.push_back({c.files.front().first, Fault::EmptyObject, program, c.message, {}});
    }
    runAll(all);
    for (const Case& c : all) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.result.exitCode, 1);
        std::size_t errors = 0;
        for (std::size_t at = c.result.err.find(" ERROR: "); at != std::string::npos;
             at = c.result.err.find(" ERROR: ", at + 1))
            ++errors;
        EXPECT_EQ(errors, 1u) << c.result.err;
        EXPECT_NE(c.result.err.find(c.expected), std::string::npos) << c.result.err;
        EXPECT_EQ(c.result.err.find("parse_error"), std::string::npos) << c.result.err;
    }
}

}  // namespace
}  // namespace kelmar::test
