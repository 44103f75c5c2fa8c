#include "Client.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kelmar {

std::string Client::upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void Client::focusOperation()
{
    if (!map.isWorld())
        return;
    bridgeMode = false;
    movementMessage.clear();
    hoveredCity.reset();
    focusGeography({16.3738, 48.2082}, 4.0);
}

void Client::focusCity(const std::string& name)
{
    const std::string key = upper(name);
    for (std::size_t i = 0; i < cities.size(); ++i) {
        if (upper(cities[i].name) != key)
            continue;
        if (!map.isWorld())
            break;
        citiesVisible = true;
        focusGeography(cities[i].geography, 1.5);
        panTo(cityWorld(i));
        selectedCity = static_cast<std::uint32_t>(i);
        selected = gameAt(cityWorld(i));
        return;
    }
    throw std::runtime_error("Stadt nicht gefunden: " + key);
}

void Client::focusCountry(const std::string& code)
{
    const std::string key = upper(code);
    std::optional<std::uint32_t> match;
    for (std::size_t i = 0; i < countries.entries.size() && !match; ++i)
        if (upper(countries.entries[i].id) == key)
            match = static_cast<std::uint32_t>(i);
    if (!match || !map.isWorld() || countryGrid.empty())
        throw std::runtime_error("Land nicht gefunden: " + key);
    selectedCountry = match;
    const std::vector<std::vector<Point>>& lines = linesOf(*match);
    if (lines.empty())
        throw std::runtime_error("Land ohne Gebiet: " + key);

    // Unwrapped around the longest line, so that a country across the seam is one piece.
    const auto longest = std::max_element(lines.begin(), lines.end(),
                                          [](const auto& a, const auto& b) { return a.size() < b.size(); });
    const double x0 = longest->front().x;
    const double period = map.period();
    Point lo{1e300, 1e300};
    Point hi{-1e300, -1e300};
    for (const std::vector<Point>& line : lines)
        for (const Point& p : line) {
            const double x = p.x - std::round((p.x - x0) / period) * period;
            lo = {std::min(lo.x, x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, x), std::max(hi.y, p.y)};
        }
    double s = Camera::maxScale;
    while (s > Camera::minScale) {
        const double v = verticalScaleForZoom(s);
        if ((hi.x - lo.x) * s * camera.horizontalScale > (width - sidebar) - 64 ||
            (hi.y - lo.y) * s * v > (height - topbar - footer) - 64)
            s *= 0.9;
        else
            break;
    }
    centerOn({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}, std::max(s, Camera::minScale));
    updateHover();
}

}  // namespace kelmar
