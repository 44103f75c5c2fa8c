#pragma once

#include "Countries.h"
#include "CountriesData.h"
#include "InputFile.h"
#include "Hex.h"
#include "Map.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelmar {

// Country assignments of water and missed land fields, as sorted spans per row.
// Columns are offset-grid columns (q + r/2).
class WaterTerritories {
public:
    struct Span {
        std::int32_t start = 0;
        std::int32_t end = 0;  // one past the last column
        unsigned owner = 0;    // index into Countries::entries
    };
    using Row = std::vector<Span>;

    std::int32_t gridWidth = 0;
    std::int32_t gridHeight = 0;
    std::vector<Row> rows;
    std::vector<Row> marineRows;
    std::vector<Row> landRows;
    std::vector<Row> interiorRows;
    std::vector<std::string> codes;

    static WaterTerritories load(const Map& map, const Countries& countries,
                                 const std::filesystem::path& path)
    {
        return fromDocument(map, countries, read(path));
    }

    // Reading needs neither map nor countries, so it can happen before they are ready.
    static nlohmann::json read(const std::filesystem::path& path)
    {
        return readJsonFile(path, inputLimits::geography, "Gewaesser-Laenderdatei nicht lesbar: ");
    }

    static WaterTerritories fromDocument(const Map& map, const Countries& countries,
                                         const nlohmann::json& document)
    {
        if (document.at("schema_version") != 1 || document.at("width") != map.width() ||
            document.at("height") != map.height())
            throw std::runtime_error("Gewaesser-Laender passen nicht zur Karte");
        WaterTerritories water;
        water.gridWidth = map.width();
        water.gridHeight = map.height();
        for (const Country& country : countries.entries)
            water.codes.push_back(country.id);
        const std::vector<unsigned> owners = water.translate(document.at("countries"));
        water.readSpans(&document.at("spans"), water.rows, owners,
                        {"Ungueltige Gewaesser-Laenderzeile", "Ungueltige Gewaesser-Laenderzuordnung",
                         "Ueberlappende Gewaesser-Laenderzuordnung"});
        water.readSpans(optionalValue(document, "marine_spans"), water.marineRows, owners,
                        {"Ungueltige marine Laenderzeile", "Ungueltige marine Laenderzuordnung",
                         "Ueberlappende marine Laenderzuordnung"});
        water.readSpans(optionalValue(document, "land_spans"), water.landRows, owners,
                        {"Ungueltige Land-Ergaenzungszeile", "Ungueltige Land-Ergaenzungszuordnung",
                         "Ueberlappende Land-Ergaenzungszuordnung"});
        water.readSpans(optionalValue(document, "interior_water_spans"), water.interiorRows, owners,
                        {"Ungueltige Binnenwasser-Ergaenzung", "Ungueltige Binnenwasser-Zuordnung",
                         "Ueberlappende Binnenwasser-Zuordnung"},
                        true);
        return water;
    }

    int width() const { return gridWidth; }
    int height() const { return gridHeight; }

    const Row& waterSpans(int row) const { return rows.at(static_cast<std::size_t>(row)); }
    const Row& marineSpans(int row) const { return marineRows.at(static_cast<std::size_t>(row)); }
    const Row& landSpans(int row) const { return landRows.at(static_cast<std::size_t>(row)); }

    std::optional<unsigned> atHex(Hex hex, int width, int height) const
    {
        if (const Span* span = covering(rows, hex, width, height))
            return span->owner;
        return std::nullopt;
    }

    bool isMarineAtHex(Hex hex, int width, int height) const
    {
        return covering(marineRows, hex, width, height) != nullptr;
    }

    bool isInteriorAtHex(Hex hex, int width, int height) const
    {
        return covering(interiorRows, hex, width, height) != nullptr;
    }

private:
    struct SpanMessages {
        const char* row;
        const char* assignment;
        const char* overlap;
    };

    std::vector<unsigned> translate(const nlohmann::json& ids) const
    {
        std::vector<unsigned> owners;
        for (const nlohmann::json& id : arrayOf(ids)) {
            const auto found = std::find(codes.begin(), codes.end(), id.get<std::string>());
            if (found == codes.end())
                throw std::runtime_error("Unbekanntes Gewaesserland");
            owners.push_back(static_cast<unsigned>(found - codes.begin()));
        }
        return owners;
    }

    void readSpans(const nlohmann::json* list, std::vector<Row>& table,
                   const std::vector<unsigned>& owners, const SpanMessages& messages,
                   bool interior = false) const
    {
        table.assign(static_cast<std::size_t>(gridHeight), Row{});
        if (list == nullptr)
            return;
        for (const nlohmann::json& entry : arrayOf(*list)) {
            if (!entry.is_array() || entry.size() != 4)
                throw std::runtime_error(messages.row);
            const std::optional<long long> row = jsonInteger(entry[0]);
            const std::optional<long long> start = jsonInteger(entry[1]);
            const std::optional<long long> length = jsonInteger(entry[2]);
            const std::optional<long long> owner = jsonInteger(entry[3]);
            if (!row || !start || !length || !owner || *row < 0 || *row >= gridHeight ||
                *start < 0 || *length < 1 || *length > gridWidth - *start || *owner < 0 ||
                *owner >= static_cast<long long>(owners.size()))
                throw std::runtime_error(messages.assignment);
            Row& spans = table[static_cast<std::size_t>(*row)];
            if (!spans.empty() && *start < spans.back().end)
                throw std::runtime_error(messages.overlap);
            const Span span{static_cast<std::int32_t>(*start),
                            static_cast<std::int32_t>(*start + *length),
                            owners[static_cast<std::size_t>(*owner)]};
            if (interior && !backedByWater(span, static_cast<int>(*row)))
                throw std::runtime_error("Binnenwasser widerspricht der Laenderzuordnung");
            spans.push_back(span);
        }
    }

    // Inland water must lie in its country's water territory and outside marine water.
    bool backedByWater(const Span& span, int row) const
    {
        for (int column = span.start; column < span.end; ++column) {
            const Hex hex{column - row / 2, row};
            if (atHex(hex, gridWidth, gridHeight) != span.owner ||
                isMarineAtHex(hex, gridWidth, gridHeight))
                return false;
        }
        return true;
    }

    const Span* covering(const std::vector<Row>& table, Hex hex, int width, int height) const
    {
        if (width != gridWidth || height != gridHeight || hex.r < 0 || hex.r >= gridHeight)
            return nullptr;
        return spanCovering(table[static_cast<std::size_t>(hex.r)], wrappedColumn(hex, width));
    }
};

}  // namespace kelmar
