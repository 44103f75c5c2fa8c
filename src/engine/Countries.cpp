#include "Countries.h"

#include "CountriesData.h"
#include "InputFile.h"

#include <algorithm>
#include <stdexcept>

namespace kelmar {

using nlohmann::json;

namespace {

constexpr PolygonMessages countryMessages{
    "Ungueltige Laenderkoordinate", "Ungueltiger Laenderring", "Leeres Laenderpolygon"};

// Even-odd rule: count the edges crossed by a ray from p towards +x.
bool inside(const std::vector<Point>& ring, Point p)
{
    if (ring.empty())
        return false;
    bool result = false;
    Point a = ring.back();
    for (const Point& b : ring) {
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
            result = !result;
        a = b;
    }
    return result;
}

Country readCountry(const json& object)
{
    Country country;
    country.id = object.at("id").get<std::string>();
    country.name = object.at("name").get<std::string>();
    country.status = object.value("status", std::string("country"));
    country.sovereignId = object.value("sovereign_id", country.id);
    country.polygons = readPolygons(object.at("polygons"), countryMessages);
    return country;
}

std::vector<Country> readCountries(const json& list)
{
    std::vector<Country> result;
    for (const json& object : arrayOf(list))
        result.push_back(readCountry(object));
    return result;
}

}  // namespace

bool CountryPolygon::contains(Point p) const
{
    if (p.x < minimum.x || p.x > maximum.x || p.y < minimum.y || p.y > maximum.y)
        return false;
    if (rings.empty() || !inside(rings.front(), p))
        return false;
    return std::none_of(rings.begin() + 1, rings.end(),
                        [p](const std::vector<Point>& hole) { return inside(hole, p); });
}

std::optional<std::size_t> firstContaining(const std::vector<Country>& list, Point geographic)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        for (const CountryPolygon& polygon : list[i].polygons)
            if (polygon.contains(geographic))
                return i;
    return std::nullopt;
}

Countries Countries::load(const std::filesystem::path& path)
{
    const json document = readJsonFile(path, inputLimits::geography, "Laenderdatei nicht lesbar: ");
    if (document.value("schema_version", json()) != 1)
        throw std::runtime_error("Unbekanntes Laenderschema");
    Countries countries;
    countries.entries = readCountries(document.at("countries"));
    if (const json* disputed = optionalValue(document, "disputed_areas"))
        countries.disputedAreas = readCountries(*disputed);
    return countries;
}

namespace {

std::optional<unsigned> narrowed(std::optional<std::size_t> index)
{
    if (!index)
        return std::nullopt;
    return static_cast<unsigned>(*index);
}

}  // namespace

std::optional<unsigned> Countries::at(Point geographic) const
{
    return narrowed(firstContaining(entries, geographic));
}

std::optional<unsigned> Countries::disputedAt(Point geographic) const
{
    return narrowed(firstContaining(disputedAreas, geographic));
}

}  // namespace kelmar
