#pragma once

#include "Cities.h"
#include "CitiesJson.h"
#include "CountriesData.h"
#include "InputFile.h"
#include "FlatHashMap.h"
#include "Map.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelmar {

// The built-up fields of the world map, each assigned to the centre of its urban area.
class UrbanAreas {
public:
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<City> centers;  // every one with tier 3
    // Key row * width + offset-grid column; value an index into centers, or -1 for none.
    FlatHashMap<std::int32_t> fields;

    const std::vector<City>& cities() const { return centers; }
    const FlatHashMap<std::int32_t>& cells() const { return fields; }
    std::int32_t gridWidth() const { return width; }
    std::int32_t gridHeight() const { return height; }

    static UrbanAreas load(const std::filesystem::path& path)
    {
        const nlohmann::json document = readJsonFile(path, inputLimits::geography, "Stadtgebiete fehlen: ");
        const auto version = document.find("schema_version");
        if (version == document.end() || *version != 1)
            throw std::runtime_error("Unbekanntes Stadtgebietsschema");
        UrbanAreas areas;
        const nlohmann::json& columns = document.at("width");
        areas.readRasterSize(columns, document.at("height"));
        areas.centers = readCenters(document.at("cities"));
        const nlohmann::json::array_t& fields = arrayOf(document.at("fields"));
        areas.fields.reserve(fields.size());
        for (const nlohmann::json& field : fields)
            areas.readField(field);
        return areas;
    }

private:
    void readRasterSize(const nlohmann::json& w, const nlohmann::json& h)
    {
        const std::optional<long long> columns = integerWithin(w, 1, Map::maxDimension);
        const std::optional<long long> rows = integerWithin(h, 1, Map::maxDimension);
        if (!columns || !rows || *columns * *rows > Map::maxCells)
            throw std::runtime_error("Ungueltiges Stadtraster");
        width = static_cast<std::int32_t>(*columns);
        height = static_cast<std::int32_t>(*rows);
    }

    // The centres follow the rules of a city document whose tiers do not matter.
    static std::vector<City> readCenters(const nlohmann::json& list)
    {
        nlohmann::json copy = list;
        if (copy.is_array())
            for (nlohmann::json& entry : copy)
                if (entry.is_object())
                    entry["tier"] = 2;
        std::vector<City> centers =
            readCityDocument(nlohmann::json{{"schema_version", 1}, {"cities", std::move(copy)}});
        for (City& center : centers)
            center.tier = 3;
        return centers;
    }

    void readField(const nlohmann::json& field)
    {
        const std::optional<long long> row = integerWithin(field.at(0), 0, height - 1);
        const std::optional<long long> column = integerWithin(field.at(1), 0, width - 1);
        const std::optional<long long> center =
            integerWithin(field.at(2), -1, static_cast<long long>(centers.size()) - 1);
        if (!row || !column || !center)
            throw std::runtime_error("Ungueltiges Stadtfeld");
        const auto key = static_cast<std::uint64_t>(*row * width + *column);
        if (!fields.insert(key, static_cast<std::int32_t>(*center)).second)
            throw std::runtime_error("Doppeltes Stadtfeld");
    }
};

}  // namespace kelmar
