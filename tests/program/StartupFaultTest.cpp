// Every data file of the built-in world removed, cut in half, emptied, or replaced by what is no
// readable file: the real program ends with that file's loader message and exit code 1, and
// starts nothing half-loaded.
#include "Process.h"
#include "ProgramCopy.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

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

enum class Fault { Missing, Truncated, EmptyObject, Directory, Fifo, Unreadable, Oversized };
const char* const faultNames[] = {"removed", "cut in half", "replaced by {}", "a directory", "a FIFO",
                                  "unreadable", "too large"};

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
    // The largest file the program reads in its place, in MiB.
    int limit;
};

const JsonFile jsonFiles[] = {
    {"world.json", "Karte kann nicht geoeffnet werden: ", true, "Ungueltige Kartendaten: ", std::nullopt, 256},
    {"cities.json", "Staedtedaten nicht gefunden: ", true, "Ungueltige Staedtedaten: ", "Unbekanntes Staedteschema",
     128},
    {"units.json", "Einheitendaten fehlen: ", true, "Ungueltige Einheitendaten: ", "Unbekanntes Einheitenschema", 1},
    {"countries.json", "Laenderdatei nicht lesbar: ", true, "", "Unbekanntes Laenderschema", 128},
    {"water-territories.json", "Gewaesser-Laenderdatei nicht lesbar: ", true, "", std::nullopt, 128},
    {"seas.json", "Gewaesserdatei nicht lesbar: ", true, "", std::nullopt, 128},
    {"lakes.json", "Gewaesserdatei nicht lesbar: ", true, "", std::nullopt, 128},
    {"river-names.json", "Flussnamen nicht lesbar: ", true, "", std::nullopt, 128},
    {"urban.json", "Stadtgebiete fehlen: ", true, "", "Unbekanntes Stadtgebietsschema", 128},
    {"city-parameters.json", "Stadtparameter fehlen: ", true, "", "Ungueltiges Stadtparameterschema", 128},
    {"battles.json", "Szenariodaten fehlen", false, "", "Unbekanntes Szenarioschema", 1},
    // The flag list is a list rather than an object.
    {"flags.json", "Flaggenliste nicht lesbar: ", true, "Ungueltige Flaggenliste: ",
     "[json.exception.type_error.302] type must be array, but is object", 1},
};

const char* const pictures[] = {"flags.bmp", "terrain-icons-v4.bmp", "city-marker.bmp", "city-size-markers.bmp"};
constexpr int pictureLimit = 64;

// Puts the fault in place of the file, whose original content is given.
void placeFault(const fs::path& file, Fault fault, const std::string& original, int limit)
{
    switch (fault) {
    case Fault::Missing: break;
    case Fault::Truncated: std::ofstream(file, std::ios::binary) << original.substr(0, original.size() / 2); break;
    case Fault::EmptyObject: std::ofstream(file, std::ios::binary) << "{}"; break;
    case Fault::Directory: fs::create_directory(file); break;
    case Fault::Fifo: ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); break;
    case Fault::Unreadable:
        // Root reads any file; no one can open a link to itself.
        if (geteuid() == 0) {
            fs::create_symlink(file.filename(), file);
        } else {
            std::ofstream(file, std::ios::binary) << original;
            fs::permissions(file, fs::perms::none);
        }
        break;
    case Fault::Oversized:
        // Sparse: one byte beyond the bound costs no disk.
        std::ofstream(file, std::ios::binary).close();
        fs::resize_file(file, (static_cast<std::uintmax_t>(limit) << 20) + 1);
        break;
    }
}

// The check that comes before any loader for what is no readable file of a sane size; empty
// for the faults the loaders judge.
std::string fileCheckMessage(Fault fault, const fs::path& path, int limit)
{
    switch (fault) {
    case Fault::Directory: return path.string() + ": Verzeichnis statt Datei";
    case Fault::Fifo: return path.string() + ": Keine regulaere Datei";
    case Fault::Oversized: return path.string() + ": Datei zu gross (hoechstens " + std::to_string(limit) + " MiB)";
    default: return "";
    }
}

bool cannotBeOpened(Fault fault)
{
    return fault == Fault::Missing || fault == Fault::Unreadable;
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
    if (cannotBeOpened(fault))
        return file.missing + (file.missingNamesPath ? path.string() : "");
    if (const std::string refused = fileCheckMessage(fault, path, file.limit); !refused.empty())
        return refused;
    const std::string detail =
        fault == Fault::EmptyObject && file.noVersion ? *file.noVersion : readerMessage(content);
    return file.prefix.empty() ? detail : path.string() + ": " + file.prefix + detail;
}

std::string bmpMessage(Fault fault, const fs::path& path)
{
    if (cannotBeOpened(fault))
        return "Bild nicht lesbar: " + path.string();
    if (const std::string refused = fileCheckMessage(fault, path, pictureLimit); !refused.empty())
        return refused;
    return path.string() + ": Kein gueltiges BMP-Bild";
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

// Each fault on the given files, in a program of its own.
std::vector<Case> cases(const fs::path& root, std::initializer_list<Fault> faults,
                        const std::vector<std::string>& files)
{
    std::vector<Case> all;
    for (const Fault fault : faults)
        for (const std::string& file : files) {
            const fs::path folder = root / (file + "-" + std::to_string(static_cast<int>(fault)));
            const fs::path program = install(folder, file, std::nullopt);
            const fs::path path = folder / "data" / file;
            const std::string original = readFile(realData / file);
            const auto json = std::find_if(std::begin(jsonFiles), std::end(jsonFiles),
                                           [&](const JsonFile& f) { return f.name == file; });
            placeFault(path, fault, original, json != std::end(jsonFiles) ? json->limit : pictureLimit);
            // Only what the loaders judge is read back; a FIFO would block the reading.
            const bool judged = fault == Fault::Truncated || fault == Fault::EmptyObject;
            const std::string message = json != std::end(jsonFiles)
                                            ? jsonMessage(*json, fault, path, judged ? readFile(path) : "")
                                            : bmpMessage(fault, path);
            all.push_back({file, fault, program, message, {}});
        }
    return all;
}

std::vector<std::string> everyFile()
{
    std::vector<std::string> files;
    for (const JsonFile& file : jsonFiles)
        files.push_back(file.name);
    files.insert(files.end(), std::begin(pictures), std::end(pictures));
    return files;
}

// Each run loads most of the world, so they share the machine's cores. A run that hangs is
// killed and fails its case.
void runAll(std::vector<Case>& all)
{
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < std::max(2u, std::thread::hardware_concurrency() / 2); ++w)
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < all.size(); i = next++)
                all[i].result = runProcess(all[i].program.string(), {"--smoke-test"}, 1200);
        });
    for (std::thread& worker : workers)
        worker.join();
}

void expectEndsWithItsMessage(const std::vector<Case>& all)
{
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

TEST(StartupFaults, EveryBrokenDataFileEndsWithItsLoadersMessage)
{
    const TempFolder folder;
    std::vector<Case> all = cases(folder.path(), {Fault::Missing, Fault::Truncated, Fault::EmptyObject}, everyFile());
    ASSERT_EQ(all.size(), 3 * (std::size(jsonFiles) + std::size(pictures)));
    runAll(all);
    expectEndsWithItsMessage(all);
}

// A directory in place of any file; a FIFO without a writer, which must not block, an unreadable
// file and one beyond its bound (which must not be read) in place of files read early, late, on
// a worker thread and as pictures.
TEST(StartupFaults, WhatIsNoReadableFileIsRefusedByName)
{
    const TempFolder folder;
    std::vector<Case> all = cases(folder.path(), {Fault::Directory}, everyFile());
    const std::vector<std::string> some = {"world.json", "countries.json", "battles.json", "flags.bmp"};
    for (Case& c : cases(folder.path(), {Fault::Fifo, Fault::Unreadable, Fault::Oversized}, some))
        all.push_back(std::move(c));
    runAll(all);
    expectEndsWithItsMessage(all);
}

// The files are read and the steps that need only the map worked out side by side while the grid
// is built, yet the earliest broken step names the error: an empty object fails on its schema, while a later file that is no JSON at all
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
        {{{"river-names.json", R"({"schema_version": 2, "width": 1, "height": 1})"},
          {"urban.json", "x"},
          {"city-parameters.json", "x"}},
         "kelmar: Flussnamen passen nicht zur Weltkarte\n"},
        {{{"urban.json", "{}"}, {"city-parameters.json", "x"}}, "kelmar: Unbekanntes Stadtgebietsschema\n"},
        {{{"city-parameters.json", "{}"}, {"battles.json", "x"}}, "kelmar: Ungueltiges Stadtparameterschema\n"},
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
