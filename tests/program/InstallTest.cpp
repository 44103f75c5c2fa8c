// The installed tree and the release archive, started the way a user starts them.
#include "Process.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kelmar::test {
namespace {

namespace fs = std::filesystem;

const fs::path buildDirectory = KELMAR_BUILD_DIR;
const fs::path sourceDirectory = KELMAR_SOURCE_DIR;
const std::string appId = KELMAR_APP_ID;
const std::string smokePass = "PASS SDL: Hover, Auswahl, Zoomanker, Drag; Karte 8000x4000\n";

fs::path installInto(const fs::path& prefix)
{
    const ProcessResult result =
        runProcess(KELMAR_CMAKE, {"--install", buildDirectory.string(), "--prefix", prefix.string()});
    if (result.exitCode != 0)
        throw std::runtime_error("cmake --install failed:\n" + result.out + result.err);
    return prefix;
}

// The Exec command of a desktop entry, split at blanks, without its field codes.
std::vector<std::string> desktopCommand(const fs::path& entry)
{
    std::istringstream lines(readFile(entry));
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("Exec="))
            continue;
        std::istringstream words(line.substr(5));
        std::vector<std::string> command;
        for (std::string word; words >> word;)
            if (!word.starts_with("%"))
                command.push_back(word);
        return command;
    }
    return {};
}

// Runs a command as a desktop would: found on the PATH, which holds the prefix's bin first.
ProcessResult runOnPath(const fs::path& prefix, std::vector<std::string> command)
{
    command.insert(command.begin(), "PATH=" + (prefix / "bin").string() + ":/usr/bin:/bin");
    return runProcess("/usr/bin/env", command);
}

// The data must be real files, not links into this machine's data cache.
void expectPlainData(const fs::path& prefix)
{
    const fs::path data = prefix / "lib/kelmar/data";
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(data / "world.json")));
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(entry.path()))) << entry.path();
}

// The program's licence, the licence of every data file, and a manual page that renders cleanly.
void expectLicencesAndManual(const fs::path& prefix)
{
    const fs::path docs = prefix / "share/doc/kelmar";
    EXPECT_EQ(readFile(docs / "COPYING"), readFile(sourceDirectory / "COPYING"));
    EXPECT_EQ(readFile(docs / "LGPL-3"), readFile("/usr/share/common-licenses/LGPL-3"));
    const fs::path data = prefix / "lib/kelmar/data";
    for (const char* name : {"SOURCES.md", "LICENSES.json"})
        EXPECT_EQ(readFile(docs / name), readFile(data / name)) << name;
    const nlohmann::json licences = nlohmann::json::parse(readFile(data / "LICENSES.json"));
    EXPECT_EQ(licences.at("program"), "GPL-3.0-or-later");
    std::set<std::string> named, present;
    for (const auto& [name, entry] : licences.at("files").items()) {
        named.insert(name);
        EXPECT_FALSE(entry.at("licence").get<std::string>().empty()) << name;
    }
    for (const auto& entry : fs::directory_iterator(data))
        present.insert(entry.path().filename().string());
    EXPECT_EQ(named, present);

    const fs::path manual = prefix / "share/man/man6/kelmar.6";
    const ProcessResult shown =
        runProcess("/usr/bin/env", {"MANWIDTH=80", "man", "--warnings", "-l", manual.string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    EXPECT_TRUE(shown.out.starts_with("KELMAR(6)")) << shown.out.substr(0, 200);
    EXPECT_NE(shown.out.find("SDL_VIDEODRIVER"), std::string::npos);
}

TEST(Install, LicencesAndManualPageAreInstalled)
{
    const TempFolder folder;
    expectLicencesAndManual(installInto(folder.path() / "usr"));
}

TEST(Install, DesktopEntryStartsTheInstalledProgram)
{
    const TempFolder folder;
    const fs::path prefix = installInto(folder.path() / "usr");
    expectPlainData(prefix);
    std::vector<std::string> command = desktopCommand(prefix / "share/applications" / (appId + ".desktop"));
    ASSERT_FALSE(command.empty());
    EXPECT_EQ(command[0], "kelmar");
    command.push_back("--smoke-test");
    const ProcessResult result = runOnPath(prefix, command);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, smokePass);
}

TEST(Install, DesktopValidatorsAcceptTheInstalledFiles)
{
    const TempFolder folder;
    const fs::path prefix = installInto(folder.path() / "usr");
    const ProcessResult entry = runProcess(
        "/usr/bin/desktop-file-validate", {(prefix / "share/applications" / (appId + ".desktop")).string()});
    EXPECT_EQ(entry.exitCode, 0) << entry.out << entry.err;
    EXPECT_EQ(entry.out + entry.err, "");
    // The tree check also finds the desktop entry that the metainfo names as its launchable.
    const ProcessResult metainfo =
        runProcess("/usr/bin/appstreamcli", {"validate-tree", "--no-net", prefix.string()});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out << metainfo.err;
    EXPECT_NE(metainfo.out.find(appId + ".metainfo.xml"), std::string::npos) << metainfo.out;
    // PNG signature, then the IHDR chunk with width and height 256, 8 bits, RGBA.
    const std::string icon = readFile(prefix / "share/icons/hicolor/256x256/apps" / (appId + ".png"));
    ASSERT_GE(icon.size(), 33u);
    EXPECT_EQ(icon.substr(0, 16), std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
    EXPECT_EQ(icon.substr(16, 10), std::string("\0\0\1\0\0\0\1\0\x08\x06", 10));
}

TEST(Release, ArchiveRunsFromAFreshFolder)
{
#ifdef KELMAR_SANITIZED
    GTEST_SKIP() << "a release is never built with sanitizers";
#endif
    const TempFolder folder;
    const ProcessResult packed =
        runProcess("/usr/bin/env", {"BUILD_DIR=" + buildDirectory.string(), "bash",
                                    (sourceDirectory / "scripts/release.sh").string(), "--no-build",
                                    (folder.path() / "out").string()});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    const std::string archive = packed.out.substr(0, packed.out.find('\n'));
    const fs::path fresh = folder.path() / "fresh";
    fs::create_directories(fresh);
    const ProcessResult unpacked = runProcess("/usr/bin/tar", {"-xzf", archive, "-C", fresh.string()});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
    ASSERT_EQ(std::distance(fs::directory_iterator(fresh), fs::directory_iterator()), 1);
    const fs::path tree = fs::directory_iterator(fresh)->path();

    expectPlainData(tree);
    expectLicencesAndManual(tree);
    EXPECT_EQ(readFile(tree / "COPYING"), readFile(sourceDirectory / "COPYING"));
    const std::string files[] = {"share/applications/" + appId + ".desktop",
                                 "share/metainfo/" + appId + ".metainfo.xml",
                                 "share/icons/hicolor/256x256/apps/" + appId + ".png",
                                 "share/doc/kelmar/SOURCES.md", "share/doc/kelmar/nlohmann-json.copyright"};
    for (const std::string& file : files)
        EXPECT_TRUE(fs::is_regular_file(tree / file)) << file;
    const ProcessResult result = runProcess((tree / "bin/kelmar").string(), {"--smoke-test"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, smokePass);
}

}  // namespace
}  // namespace kelmar::test
