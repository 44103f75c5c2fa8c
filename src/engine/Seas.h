#pragma once

#include "Countries.h"
#include "CountriesData.h"
#include "Hex.h"
#include "Map.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelmar {

// Named water bodies (seas, or lakes and river arms) as polygons, with an optional
// hex raster keyed by row * gridWidth + offset-grid column.
class Seas {
public:
    std::vector<Country> areas;
    std::vector<Country> details;
    std::int32_t gridWidth = 0;
    std::int32_t gridHeight = 0;
    std::unordered_map<unsigned, unsigned> lakeCells;
    std::unordered_set<unsigned> inlandWaterCells;
    std::unordered_set<std::string> riverArms;
    std::unordered_map<std::string, std::string> kinds;  // keyed by area name

    static Seas load(const std::filesystem::path& path)
    {
        const nlohmann::json document = readJsonFile(path, "Gewaesserdatei nicht lesbar: ");
        if (document.at("schema_version") != 1)
            throw std::runtime_error("Unbekanntes Gewaesserschema");
        Seas seas;
        seas.readRasterSize(document);
        for (const nlohmann::json& object : arrayOf(document.at("areas")))
            seas.readArea(object);
        if (const nlohmann::json* spans = optionalValue(document, "water_hex_spans")) {
            seas.requireRaster("Fehlendes Binnengewaesserraster");
            seas.forEachField(*spans, "Ungueltige Binnengewaesserrasterzeile",
                              [&seas](unsigned key) { seas.inlandWaterCells.insert(key); });
        }
        return seas;
    }

    std::optional<std::string> at(Point geographic) const
    {
        geographic.x -= 360.0 * std::floor((geographic.x + 180.0) / 360.0);
        if (const auto found = firstContaining(areas, geographic))
            return areas[*found].name;
        return std::nullopt;
    }

    std::optional<std::string> atHex(Hex hex, int width, int height) const
    {
        const std::optional<unsigned> key = rasterKey(hex, width, height);
        if (!key)
            return std::nullopt;
        const auto found = lakeCells.find(*key);
        if (found == lakeCells.end())
            return std::nullopt;
        return areas[found->second].name;
    }

    bool containsHex(Hex hex, int width, int height) const
    {
        const std::optional<unsigned> key = rasterKey(hex, width, height);
        return key && (inlandWaterCells.count(*key) != 0 || lakeCells.count(*key) != 0);
    }

    bool isRiverArm(const std::string& name) const { return riverArms.count(name) != 0; }

    bool isLocalMarine(const std::string& name) const
    {
        const auto found = kinds.find(name);
        if (found == kinds.end())
            return false;
        const std::string& kind = found->second;
        return !kind.empty() && kind != "sea" && kind != "ocean" && kind != "generic";
    }

    const std::vector<Country>& detailAreas() const { return details; }

private:
    void readRasterSize(const nlohmann::json& document)
    {
        const std::optional<long long> width = rasterDimension(document, "width");
        const std::optional<long long> height = rasterDimension(document, "height");
        if (!width || !height || *width < 0 || *width > Map::maxDimension || *height < 0 ||
            *height > Map::maxDimension || *width * *height > Map::maxCells)
            throw std::runtime_error("Ungueltige Gewaesserrastergroesse");
        gridWidth = static_cast<std::int32_t>(*width);
        gridHeight = static_cast<std::int32_t>(*height);
    }

    static std::optional<long long> rasterDimension(const nlohmann::json& document, const char* key)
    {
        const nlohmann::json* value = optionalValue(document, key);
        return value ? integerValue(*value) : std::optional<long long>{0};
    }

    void readArea(const nlohmann::json& object)
    {
        const auto index = static_cast<unsigned>(areas.size());
        Country area;
        area.id = object.at("id").get<std::string>();
        area.name = object.at("name").get<std::string>();
        area.polygons = readPolygons(object.at("polygons"),
                                     {"Ungueltige Gewaesserkoordinate", "Ungueltiger Gewaesserring",
                                      "Leeres Gewaesserpolygon"});
        if (const nlohmann::json* spans = optionalValue(object, "hex_spans")) {
            requireRaster("Fehlendes Gewaesserraster");
            // The first area to claim a field keeps it.
            forEachField(*spans, "Ungueltige Seerasterzeile",
                         [this, index](unsigned key) { lakeCells.emplace(key, index); });
        }
        const std::string kind = object.value("kind", std::string());
        // The first area of a name decides its kind.
        if (kinds.emplace(area.name, kind).second && kind == "river_arm")
            riverArms.insert(area.name);
        if (object.value("detail", false))
            details.push_back(area);
        areas.push_back(std::move(area));
    }

    void requireRaster(const char* message) const
    {
        if (gridWidth == 0 || gridHeight == 0)
            throw std::runtime_error(message);
    }

    // Calls visit with the raster key of every field of the spans [row, start, count].
    template <typename Visit>
    void forEachField(const nlohmann::json& spans, const char* message, Visit&& visit) const
    {
        for (const nlohmann::json& span : arrayOf(spans)) {
            const std::optional<long long> row = integerValue(span.at(0));
            const std::optional<long long> start = integerValue(span.at(1));
            const std::optional<long long> count = integerValue(span.at(2));
            if (!row || !start || !count || *row < 0 || *row >= gridHeight || *start < 0 ||
                *start >= gridWidth || *count < 1 || *count > gridWidth - *start)
                throw std::runtime_error(message);
            for (long long column = *start; column < *start + *count; ++column)
                visit(static_cast<unsigned>(*row * gridWidth + column));
        }
    }

    std::optional<unsigned> rasterKey(Hex hex, int width, int height) const
    {
        if (width != gridWidth || height != gridHeight || hex.r < 0 || hex.r >= gridHeight)
            return std::nullopt;
        return static_cast<unsigned>(static_cast<long long>(hex.r) * width + wrappedColumn(hex, width));
    }
};

}  // namespace kelmar
