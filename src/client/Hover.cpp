#include "Client.h"

#include <cmath>

namespace kelmar {

namespace {

bool namesFjord(const std::string& name)
{
    return Client::upper(name).find("FJORD") != std::string::npos;
}

}  // namespace

Point Client::geographyAt(Point world) const
{
    double longitude = world.x / sqrt3 * 360.0 / map.width() - 180.0;
    longitude -= 360.0 * std::floor((longitude + 180.0) / 360.0);
    return {longitude, 90.0 - (world.y / 1.5 + 0.5) * 180.0 / map.height()};
}

std::optional<std::uint32_t> Client::countryForField(Hex field) const
{
    if (!map.isWorld() || countries.entries.empty())
        return std::nullopt;
    return countryGrid.owner(map, field);
}

std::string Client::countrySelectionLabel() const
{
    const std::optional<std::uint32_t> active = activeCountry();
    if (!active)
        return {};
    const Country& country = countries.entries[*active];
    return (country.status == "country" ? "LAND: " : "GEBIET: ") + country.name.substr(0, 26);
}

std::string_view Client::waterHoverHeading() const
{
    if (hoveredLake)
        return lakes.isRiverArm(*hoveredLake) ? "FLUSSARM UNTER MAUS" : "SEE UNTER MAUS";
    if (hoveredInlandWater)
        return "BINNENGEWAESSER";
    if (hoveredSea)
        return namesFjord(*hoveredSea) ? "FJORD UNTER MAUS" : "MEER UNTER MAUS";
    if (hoveredNationalWater)
        return "GEWAESSER UNTER MAUS";
    return {};
}

// Lakes and river arms anywhere, then the kind and name of a water field.
void Client::hoverWater(Point geography)
{
    const int w = map.width();
    const int h = map.height();
    if (!hoveredCity)
        hoveredLake = lakes.at(geography);
    if (map.at(*hovered).terrain != Terrain::Water)
        return;
    const bool inland = lakes.containsHex(*hovered, w, h) || waterTerritories.isInteriorAtHex(*hovered, w, h);
    hoveredInlandWater = inland;
    hoveredNationalWater = hoveredCountry.has_value();
    if (!hoveredLake)
        hoveredLake = lakes.atHex(*hovered, w, h);
    if (inland || hoveredLake)
        return;
    const std::optional<std::string> sea = seas.at(geography);
    if (sea && (waterTerritories.isMarineAtHex(*hovered, w, h) || seas.isLocalMarine(*sea) || namesFjord(*sea)))
        hoveredSea = sea;
    // Open sea is always named.
    if (!hoveredCountry)
        hoveredSea = sea;
}

void Client::updateHover()
{
    const bool inside = onMap(mouse);
    const Point world = camera.toWorld(mouse);
    hovered.reset();
    if (inside)
        hovered = map.canonical(worldToHex(world));
    hoveredCountry.reset();
    hoveredSea.reset();
    hoveredLake.reset();
    hoveredRiver.reset();
    hoveredBridge.reset();
    hoveredInlandWater = false;
    hoveredNationalWater = false;
    const bool overWorld = inside && map.isWorld();
    const Point geography = overWorld ? geographyAt(world) : Point{};

    if (overWorld) {
        if (hovered)
            hoveredCountry = countryForField(*hovered);
        if (!hoveredCountry)
            hoveredCountry = countries.at(geography);
        // A settlement on a field outside every polygon still names its country. The country
        // grid has already given such fields to their settlements' countries, so only a map
        // without one needs the search.
        for (std::size_t i = 0; !hoveredCountry && hovered && countryGrid.empty() && i < cities.size(); ++i)
            if (map.hexAtGeography(cities[i].geography) == *hovered)
                hoveredCountry = countries.at(cities[i].geography);
    }

    hoveredCity = inside ? cityAt(mouse) : std::nullopt;
    if (hoveredCity) {
        const City& city = cities[*hoveredCity];
        // A marker beside its built-up field names that field.
        if (!hovered || map.at(*hovered).terrain != Terrain::City) {
            const bool anchored = *hoveredCity < cityAnchors.size() && cityAnchors[*hoveredCity];
            hovered = anchored ? *cityAnchors[*hoveredCity] : map.hexAtGeography(city.geography);
        }
        hoveredCountry = countries.at(city.geography);
    }

    if (map.isWorld() && hovered)
        hoverWater(geography);

    if (inside && camera.scale >= 2.0) {
        const double scale = camera.scale * std::sqrt(camera.horizontalScale * camera.verticalScale);
        if (const std::optional<RiverGraphics::Choice> bridge = riverGraphicsAtMouse().hitBridge(mouse, scale))
            hoveredBridge = bridge->source;
        if (overWorld && !hoveredCity && !hoveredLake && !hoveredInlandWater && !hoveredNationalWater)
            if (const std::optional<RiverGraphics::Choice> river = riverGraphicsAtMouse().hit(mouse, true))
                hoveredRiver = riverNames.at(river->source).value_or("Unbenannter Fluss");
    }
}

}  // namespace kelmar
