#pragma once

#include "CountriesData.h"
#include "InputFile.h"
#include "Map.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelmar {

// One or more names per bridged river edge, read from the map file itself.
class BridgeNames {
public:
    std::unordered_map<unsigned, std::vector<std::string>> entries;  // by river edge index

    static BridgeNames load(const Map& map, const std::filesystem::path& path)
    {
        return fromDocument(map, read(path));
    }

    // Reading needs no map, so it can happen before the map is ready.
    static nlohmann::json read(const std::filesystem::path& path)
    {
        return readJsonFile(path, inputLimits::map, "Brueckennamen nicht lesbar: ");
    }

    static BridgeNames fromDocument(const Map& map, const nlohmann::json& document)
    {
        BridgeNames bridges;
        const auto list = document.find("bridge_names");
        if (list == document.end())
            return bridges;
        if (document.at("width") != map.width() || document.at("height") != map.height())
            throw std::runtime_error("Brueckennamen passen nicht zur Karte");
        for (const nlohmann::json& entry : arrayOf(*list))
            bridges.add(map, entry);
        return bridges;
    }

    const std::vector<std::string>& at(std::size_t edge) const
    {
        static const std::vector<std::string> none;
        const auto found = entries.find(static_cast<unsigned>(edge));
        return found == entries.end() || found->first != edge ? none : found->second;
    }

private:
    void add(const Map& map, const nlohmann::json& entry)
    {
        if (!entry.is_array() || entry.size() != 5)
            throw std::runtime_error("Ungueltiger Brueckenname");
        const std::optional<std::size_t> edge = riverEdgeIndex(map, entry);
        if (!edge || !map.rivers()[*edge].bridge)
            throw std::runtime_error("Brueckenname ohne Bruecke");
        std::vector<std::string> names = entry[4].get<std::vector<std::string>>();
        if (names.empty() ||
            std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); }))
            throw std::runtime_error("Leerer Brueckenname");
        if (!entries.emplace(static_cast<unsigned>(*edge), std::move(names)).second)
            throw std::runtime_error("Doppelte Brueckennamenskante");
    }
};

}  // namespace kelmar
