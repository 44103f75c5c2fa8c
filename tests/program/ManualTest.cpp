// The manual page says what the README's option and key tables and the program's usage text say.
#include "Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kelmar::test {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::pair<std::string, std::string>>;

const fs::path manualPage = fs::path(KELMAR_BUILD_DIR) / "dist/kelmar.6";

std::string withoutMarkup(std::string text)
{
    text = std::regex_replace(text, std::regex("`"), "");
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    return std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
}

// The two columns of the README table under the given header row.
Rows readmeTable(const std::string& header)
{
    const std::string readme = readFile(fs::path(KELMAR_SOURCE_DIR) / "README.md");
    const std::string head = header + "\n|---|---|\n";
    const std::size_t start = readme.find(head);
    EXPECT_NE(start, std::string::npos) << header;
    std::istringstream lines(start == std::string::npos ? "" : readme.substr(start + head.size()));
    Rows rows;
    for (std::string line; std::getline(lines, line) && line.starts_with("| ");) {
        const std::size_t split = line.find(" | ");
        rows.emplace_back(withoutMarkup(line.substr(2, split - 2)),
                          withoutMarkup(line.substr(split + 3, line.size() - split - 5)));
    }
    return rows;
}

// The tagged paragraphs (.TP) of a section of the manual page: tag and text.
Rows manualSection(const std::string& name)
{
    std::istringstream lines(readFile(manualPage));
    Rows rows;
    bool inside = false;
    bool tagged = false;  // text lines belong to the last tag until the next request
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".SH "))
            inside = line == ".SH " + name;
        tagged = tagged && !line.starts_with(".");
        if (inside && line == ".TP" && std::getline(lines, line)) {
            rows.emplace_back(withoutMarkup(line.starts_with(".B ") ? line.substr(3) : line), "");
            tagged = true;
        } else if (inside && tagged) {
            rows.back().second += (rows.back().second.empty() ? "" : " ") + withoutMarkup(line);
        }
    }
    return rows;
}

void expectSameRows(const Rows& readme, const Rows& manual)
{
    ASSERT_EQ(readme.size(), manual.size());
    for (std::size_t i = 0; i < readme.size(); ++i) {
        EXPECT_EQ(manual[i].first, readme[i].first);
        // The manual may say more than the README's table, after it.
        EXPECT_TRUE(manual[i].second.starts_with(readme[i].second))
            << readme[i].first << ":\n  README: " << readme[i].second << "\n  manual: " << manual[i].second;
    }
}

std::set<std::string> optionNames(const std::string& text)
{
    std::set<std::string> names;
    const std::regex option(R"(--[a-z][a-z-]*)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    return names;
}

TEST(Manual, OptionsAreTheReadmesOptions)
{
    expectSameRows(readmeTable("| Option | Effect |"), manualSection("OPTIONS"));
}

TEST(Manual, KeysAreTheReadmesKeys)
{
    expectSameRows(readmeTable("| Input | Effect |"), manualSection("KEYS AND MOUSE"));
}

TEST(Manual, EveryOptionOfTheUsageTextIsDescribed)
{
    const ProcessResult help = runProcess(KELMAR_BINARY, {"--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    std::set<std::string> expected = optionNames(help.out);
    expected.insert("--help");
    std::string tags;
    for (const auto& [tag, text] : manualSection("OPTIONS"))
        tags += tag + "\n";
    EXPECT_EQ(optionNames(tags), expected);
}

}  // namespace
}  // namespace kelmar::test
