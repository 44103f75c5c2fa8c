#pragma once

// Small hand-made world maps and data files for the geography tests.

#include "Map.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelmar::fixtures {

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        static std::atomic<int> counter{0};
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("kelmar-" + std::string(test ? test->name() : "test") + "-" +
                 std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Run-length row of the map file from one letter per field ("wwpp" -> "w2p2").
inline std::string runLengths(const std::string& letters)
{
    std::string result;
    for (std::size_t i = 0; i < letters.size();) {
        std::size_t end = i;
        while (end < letters.size() && letters[end] == letters[i])
            ++end;
        result += letters[i] + std::to_string(end - i);
        i = end;
    }
    return result;
}

// A schema 3 world map document; rows give one terrain letter per field.
inline std::string worldMapText(const std::vector<std::string>& rows,
                                const std::string& riverEdges = "[]",
                                const std::string& extraKeys = "")
{
    std::string text = "{\"schema_version\": 3, \"width\": " + std::to_string(rows.front().size()) +
                       ", \"height\": " + std::to_string(rows.size()) +
                       ", \"name\": \"Test\", \"layout\": \"odd-r\", \"wrap_horizontal\": true,"
                       " \"kind\": \"world\", \"terrain_rows\": [";
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += (i ? ", \"" : "\"") + runLengths(rows[i]) + "\"";
    text += "], \"river_edges\": " + riverEdges + extraKeys + "}";
    return text;
}

inline Map worldMap(const std::vector<std::string>& rows)
{
    std::istringstream input(worldMapText(rows));
    return Map::load(input);
}

// Rows of one terrain letter.
inline std::vector<std::string> uniformRows(int width, int height, char letter)
{
    return std::vector<std::string>(static_cast<std::size_t>(height),
                                    std::string(static_cast<std::size_t>(width), letter));
}

// A closed rectangle ring [[lon0, lat0], [lon1, lat0], [lon1, lat1], [lon0, lat1], [lon0, lat0]].
inline std::string rectangle(double lon0, double lat0, double lon1, double lat1)
{
    auto pair = [](double x, double y) {
        std::ostringstream out;
        out << "[" << x << ", " << y << "]";
        return out.str();
    };
    return "[" + pair(lon0, lat0) + ", " + pair(lon1, lat0) + ", " + pair(lon1, lat1) + ", " +
           pair(lon0, lat1) + ", " + pair(lon0, lat0) + "]";
}

// The message of the runtime error the call raises, or "" when it raises none.
inline std::string errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

}  // namespace kelmar::fixtures
