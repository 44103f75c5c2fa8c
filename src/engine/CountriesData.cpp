#include "CountriesData.h"
#include "InputFile.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace kelmar {

using nlohmann::json;

json readJsonFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string_view missingMessage)
{
    const std::optional<std::string> text = readInputFile(path, maxBytes);
    if (!text)
        throw std::runtime_error(std::string(missingMessage) + path.string());
    return json::parse(*text);
}

const json::array_t& arrayOf(const json& value)
{
    return value.get_ref<const json::array_t&>();
}

const json* optionalValue(const json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

std::optional<long long> jsonInteger(const json& value)
{
    if (value.is_number_float())
        return std::nullopt;
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
        return std::nullopt;
    return value.get<long long>();
}

namespace {

std::optional<std::int32_t> coordinate(const json& value)
{
    const std::optional<long long> number = jsonInteger(value);
    if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
        *number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

bool validCoordinate(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) <= 180.0 &&
           std::abs(p.y) <= 90.0;
}

}  // namespace

std::optional<std::size_t> riverEdgeIndex(const Map& map, const json& entry)
{
    const auto aq = coordinate(entry.at(0));
    const auto ar = coordinate(entry.at(1));
    const auto bq = coordinate(entry.at(2));
    const auto br = coordinate(entry.at(3));
    if (!aq || !ar || !bq || !br)
        return std::nullopt;
    const RiverEdge* edge = map.riverEdge({*aq, *ar}, {*bq, *br});
    if (edge == nullptr)
        return std::nullopt;
    return static_cast<std::size_t>(edge - map.rivers().data());
}

std::vector<CountryPolygon> readPolygons(const json& polygons, const PolygonMessages& messages)
{
    std::vector<CountryPolygon> result;
    for (const json& polygonValue : arrayOf(polygons)) {
        CountryPolygon polygon;
        polygon.minimum = {180.0, 90.0};
        polygon.maximum = {-180.0, -90.0};
        for (const json& ringValue : arrayOf(polygonValue)) {
            const json::array_t& pairs = arrayOf(ringValue);
            std::vector<Point> ring;
            ring.reserve(pairs.size());
            for (const json& pair : pairs) {
                const Point p{pair.at(0).get<double>(), pair.at(1).get<double>()};
                if (!validCoordinate(p))
                    throw std::runtime_error(messages.coordinate);
                polygon.minimum = {std::min(polygon.minimum.x, p.x), std::min(polygon.minimum.y, p.y)};
                polygon.maximum = {std::max(polygon.maximum.x, p.x), std::max(polygon.maximum.y, p.y)};
                ring.push_back(p);
            }
            if (ring.size() < 4)
                throw std::runtime_error(messages.ring);
            polygon.rings.push_back(std::move(ring));
        }
        if (polygon.rings.empty())
            throw std::runtime_error(messages.empty);
        result.push_back(std::move(polygon));
    }
    return result;
}

}  // namespace kelmar
