#pragma once

#include "Map.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace kelmar::test {

// A schema 1 map of the given size, every cell filled with one terrain.
inline nlohmann::json tileMap(int width, int height, const std::string& layout = "axial",
                              const std::string& terrain = "plain")
{
    nlohmann::json doc = {{"schema_version", 1}, {"width", width}, {"height", height},
                          {"name", "Test"}, {"layout", layout},
                          {"tiles", nlohmann::json::array()}, {"river_edges", nlohmann::json::array()}};
    const bool odd = layout == "odd-r";
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            doc["tiles"].push_back({{"q", odd ? c - r / 2 : c}, {"r", r}, {"terrain", terrain}});
    return doc;
}

// A wrapping odd-r world map of schema 3 with the given terrain rows.
inline nlohmann::json worldMap(int width, const std::vector<std::string>& rows)
{
    return {{"schema_version", 3}, {"width", width}, {"height", static_cast<int>(rows.size())},
            {"name", "Welt"}, {"layout", "odd-r"}, {"wrap_horizontal", true}, {"kind", "world"},
            {"terrain_rows", rows}, {"river_edges", nlohmann::json::array()}};
}

inline nlohmann::json cell(int q, int r)
{
    return {{"q", q}, {"r", r}};
}

inline Map loadText(const std::string& text)
{
    std::istringstream in(text);
    return Map::load(in);
}

inline Map loadJson(const nlohmann::json& doc)
{
    return loadText(doc.dump());
}

// The message of the error that loading throws, or "" when it loads.
inline std::string loadError(const std::string& text)
{
    try {
        loadText(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace kelmar::test
