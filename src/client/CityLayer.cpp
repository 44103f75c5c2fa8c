#include "CityAssembly.h"
#include "Client.h"
#include "Font.h"
#include "Palette.h"
#include "Primitives.h"

namespace kelmar {

namespace {

constexpr SDL_Color capitalColour{232, 204, 136, 255};

int markerRadius(const Client::CityPlacement& p)
{
    return p.symbolSize > 9 ? p.symbolSize / 2 : 4;
}

LabelRect markerBox(const Client::CityPlacement& p)
{
    const int radius = markerRadius(p);
    return {p.x - radius, p.y - radius, 2 * radius + 1, 2 * radius + 1};
}

}  // namespace

Point Client::cityWorld(std::size_t index) const
{
    if (index < cityAnchors.size() && cityAnchors[index]) {
        if (index < cityCenters.size())
            return cityCenters[index];
        return hexToWorld(*cityAnchors[index]);
    }
    if (index < cityShore.size() && cityShore[index])
        return *cityShore[index];
    const Point g = cities[index].geography;
    return {map.width() * (180.0 + g.x) * sqrt3 / 360.0, (map.height() * (90.0 - g.y) / 180.0 - 0.5) * 1.5};
}

int Client::citySymbolSize() const
{
    if (camera.scale < 14.0)
        return 0;
    const Camera game = gameCamera();
    return static_cast<int>(std::floor(camera.scale * 1.6 * std::min(game.horizontalScale, game.verticalScale)));
}

std::vector<Client::CityPlacement> Client::cityPlacements() const
{
    std::vector<CityPlacement> placements;
    if (!map.isWorld() || !citiesVisible)
        return placements;
    const double pixelsPerDegree = map.width() * camera.scale * camera.horizontalScale * sqrt3 / 360.0;
    const int maxTier = camera.scale >= 14.0 ? 3 : pixelsPerDegree >= 14.0 ? 2 : pixelsPerDegree >= 5.0 ? 1 : 0;
    const int fontScale = pixelsPerDegree >= 12.0 ? 2 : 1;
    const double left = camera.toWorld({0.0, 0.0}).x;
    const double right = camera.toWorld({static_cast<double>(width - sidebar), 0.0}).x;
    const double period = map.width() * sqrt3;
    const int symbolSize = citySymbolSize();

    for (std::uint32_t i = 0; i < cities.size(); ++i) {
        if (cities[i].tier > maxTier && selectedCity != i)
            continue;
        const Point world = cityWorld(i);
        const double first = std::ceil((left - world.x) / period);
        const double last = std::floor((right - world.x) / period);
        for (double k = first; k <= last; ++k) {
            const Point p = camera.toScreen({world.x + k * period, world.y});
            if (p.y < 87 || p.y > height - 39 || p.x < 5 || p.x > width - 275)
                continue;
            placements.push_back({i, nearest(p.x), nearest(p.y), fontScale, std::nullopt, symbolSize});
        }
    }

    std::vector<LabelRect> occupied;
    occupied.reserve(placements.size() * 2);
    for (const CityPlacement& p : placements)
        occupied.push_back(markerBox(p));
    const auto priority = [&](const CityPlacement& p) {
        return (selectedCity == p.index ? 2 : 0) + (hoveredCity == p.index ? 1 : 0);
    };
    std::stable_sort(placements.begin(), placements.end(),
                     [&](const CityPlacement& a, const CityPlacement& b) { return priority(a) > priority(b); });

    const SDL_Rect view = viewport();
    for (CityPlacement& p : placements) {
        const int length = static_cast<int>(cities[p.index].name.size());
        const int radius = markerRadius(p);
        std::optional<LabelRect> label =
            placeCityLabel(p.x, p.y, p.scale * length * 6, p.scale * 7, view, occupied, radius);
        if (!label && p.scale > 1) {
            p.scale = 1;
            label = placeCityLabel(p.x, p.y, length * 6, 7, view, occupied, radius);
        }
        if (!label && priority(p) > 0) {
            // The selected or hovered city's name may cover other markers and labels.
            p.scale = 1;
            label = placeCityLabel(p.x, p.y, length * 6, 7, view, {markerBox(p)}, radius);
        }
        if (label) {
            p.label = label;
            occupied.push_back(*label);
        }
    }
    return placements;
}

void Client::renderCities(SDL_Renderer* renderer) const
{
    const std::vector<CityPlacement> placements = cityPlacements();
    const auto colourOf = [&](const CityPlacement& p) {
        if (selectedCity == p.index)
            return gold;
        return cities[p.index].capital ? capitalColour : lightText;
    };
    for (const CityPlacement& p : placements) {
        const SDL_Color c = colourOf(p);
        if (p.symbolSize > 0) {
            cityGraphics.draw(renderer, {static_cast<double>(p.x), static_cast<double>(p.y)}, p.symbolSize,
                              sizeStyle(cities[p.index].population));
            continue;
        }
        rect(renderer, {p.x - 4, p.y - 4, 9, 9}, background);
        if (cities[p.index].capital) {
            const SDL_Rect frame{p.x - 3, p.y - 3, 7, 7};
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderDrawRect(renderer, &frame);
            rect(renderer, {p.x - 1, p.y - 1, 3, 3}, c);
        } else {
            rect(renderer, {p.x - 2, p.y - 2, 5, 5}, c);
        }
    }
    // Backwards, so that the selected and hovered cities' labels, placed first, end up on top.
    for (auto p = placements.rbegin(); p != placements.rend(); ++p) {
        if (!p->label)
            continue;
        const LabelRect& l = *p->label;
        rect(renderer, {l.x - 2, l.y - 2, l.w + 4, l.h + 4}, background);
        text(renderer, l.x, l.y, cities[p->index].name, colourOf(*p), p->scale);
    }
}

std::optional<std::uint32_t> Client::cityAt(Point point) const
{
    const std::vector<CityPlacement> placements = cityPlacements();
    const int px = static_cast<int>(point.x);
    const int py = static_cast<int>(point.y);
    for (const CityPlacement& p : placements)
        if (p.label && p.label->contains(px, py))
            return p.index;
    for (const CityPlacement& p : placements)
        if (std::hypot(p.x - point.x, p.y - point.y) <= 5.0)
            return p.index;
    if (map.isWorld() && citiesVisible && onMap(point))
        if (const std::optional<Hex> field = gameAt(camera.toWorld(point)))
            if (const std::uint32_t* city = cityFields.find(cityFieldKey(gameMap(), *field)))
                return *city;
    std::optional<std::uint32_t> nearestCity;
    double nearestDistance = 0.0;
    for (const CityPlacement& p : placements) {
        const int radius = p.symbolSize > 17 ? p.symbolSize / 2 : 8;
        if (std::abs(point.x - p.x) > radius || std::abs(point.y - p.y) > radius)
            continue;
        const double distance = std::hypot(p.x - point.x, p.y - point.y);
        if (!nearestCity || distance < nearestDistance) {
            nearestCity = p.index;
            nearestDistance = distance;
        }
    }
    return nearestCity;
}

void Client::renderOperationCities(SDL_Renderer* renderer) const
{
    const int size = citySymbolSize();
    if (map.isWorld() || size <= 0)
        return;
    forVisibleOn(map, camera, [&](Hex unwrapped, Hex stored) {
        if (map.at(stored).terrain == Terrain::City)
            cityGraphics.draw(renderer, camera.toScreen(hexToWorld(unwrapped)), size, -1);
    });
}

}  // namespace kelmar
