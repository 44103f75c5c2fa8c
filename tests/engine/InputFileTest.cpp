// Every data file passes one check before it is read: a regular file within its bound.
#include "InputFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace kelmar {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

std::string refusal(const fs::path& path, std::uintmax_t maxBytes)
{
    try {
        readInputFile(path, maxBytes);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(InputFile, ReadsAWholeFileUpToItsBound)
{
    const TempFolder folder;
    EXPECT_EQ(readInputFile(folder.write("ten.json", "0123456789"), 10), "0123456789");
    EXPECT_EQ(readInputFile(folder.write("empty.json", ""), 10), "");
    fs::create_symlink("ten.json", folder.path() / "link.json");
    EXPECT_EQ(readInputFile(folder.path() / "link.json", 10), "0123456789");
}

TEST(InputFile, AFileThatCannotBeOpenedIsLeftToTheCaller)
{
    const TempFolder folder;
    EXPECT_EQ(readInputFile(folder.path() / "missing.json", 10), std::nullopt);
    fs::create_symlink("loop.json", folder.path() / "loop.json");
    EXPECT_EQ(readInputFile(folder.path() / "loop.json", 10), std::nullopt);
}

TEST(InputFile, WhatIsNoRegularFileWithinItsBoundIsRefusedByName)
{
    const TempFolder folder;
    const fs::path eleven = folder.write("eleven.json", "01234567890");
    fs::create_directory(folder.path() / "dir.json");
    fs::create_directory_symlink("dir.json", folder.path() / "dirlink.json");
    const struct {
        fs::path path;
        std::uintmax_t maxBytes;
        std::string message;
    } cases[] = {
        {eleven, 10, eleven.string() + ": Datei zu gross (hoechstens 10 Bytes)"},
        {eleven, inputLimits::smallFile, ""},
        {folder.path() / "dir.json", 10, (folder.path() / "dir.json").string() + ": Verzeichnis statt Datei"},
        {folder.path() / "dirlink.json", 10, (folder.path() / "dirlink.json").string() + ": Verzeichnis statt Datei"},
        // Devices that would stream without end.
        {"/dev/zero", inputLimits::map, "/dev/zero: Keine regulaere Datei"},
        {"/dev/urandom", inputLimits::map, "/dev/urandom: Keine regulaere Datei"},
        {"/dev/null", inputLimits::map, "/dev/null: Keine regulaere Datei"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(refusal(c.path, c.maxBytes), c.message);
    }
}

// Files whose status tells no size, as in /proc, are read to their end and bounded all the same.
TEST(InputFile, TheBoundHoldsForAFileLargerThanItsStatusSays)
{
    ASSERT_EQ(fs::file_size("/proc/self/status"), 0u);
    const std::optional<std::string> status = readInputFile("/proc/self/status", inputLimits::smallFile);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->rfind("Name:", 0), 0u);
    EXPECT_EQ(refusal("/proc/self/status", 64), "/proc/self/status: Datei zu gross (hoechstens 64 Bytes)");
}

}  // namespace
}  // namespace kelmar
