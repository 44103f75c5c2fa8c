#include "Client.h"
#include "Font.h"
#include "Palette.h"

#include <cstdint>

namespace kelmar {

namespace {

constexpr std::size_t lineWidth = 29;
constexpr std::size_t bridgeLineLimit = 3;

struct Wrapped {
    std::vector<std::string> lines;
    std::string_view rest;
};

// Lines of at most 29 characters, each broken before its last blank if it has one past its
// first character; the blank itself (or, with dropAllBlanks, every leading blank of the rest)
// does not start the next line.
Wrapped wrap(std::string_view text, std::size_t lineLimit, bool dropAllBlanks)
{
    Wrapped result;
    while (!text.empty() && result.lines.size() < lineLimit) {
        if (text.size() <= lineWidth) {
            result.lines.emplace_back(text);
            text = {};
            break;
        }
        const std::size_t blank = text.rfind(' ', lineWidth);
        const std::size_t end = blank != std::string_view::npos && blank > 0 ? blank : lineWidth;
        result.lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
        if (dropAllBlanks)
            text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
        else if (text.front() == ' ')
            text.remove_prefix(1);
    }
    result.rest = text;
    return result;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " / ") + name;
    return text;
}

std::string_view hoverHeading(const Client& c, bool builtUp)
{
    const std::string_view water = c.waterHoverHeading();
    if (c.hoveredCity)
        return "STADT UNTER MAUS";
    if (c.hoveredRiver)
        return "FLUSS UNTER MAUS";
    if (!water.empty())
        return water;
    return builtUp ? "STADTGEBIET" : "LAND UNTER MAUS";
}

std::string hoverName(const Client& c, bool builtUp)
{
    if (c.hoveredCity)
        return c.cities[*c.hoveredCity].name;
    if (c.hoveredRiver)
        return *c.hoveredRiver;
    if (c.hoveredLake)
        return *c.hoveredLake;
    if (c.hoveredInlandWater)
        return "Name nicht erfasst";
    if (c.hoveredSea)
        return *c.hoveredSea;
    if (c.hoveredNationalWater)
        return "Name nicht erfasst";
    if (builtUp)
        return "Stadtgebiet - Ortsname fehlt";
    return c.hoveredCountry ? c.countries.entries[*c.hoveredCountry].name : "-";
}

}  // namespace

std::vector<std::string> Client::bridgeHoverLines() const
{
    if (!hoveredBridge)
        return {};
    const std::vector<std::string>& names = bridgeNames.at(*hoveredBridge);
    const std::optional<std::string> river = riverNames.at(*hoveredBridge);
    std::string text = joined(names);
    if (text.empty()) {
        text = "Unbenannte Bruecke";
        if (river)
            text += (*river == "Donau" ? " ueber die " : *river == "Rhein" ? " ueber den " : " ueber ") + *river;
    }
    Wrapped wrapped = wrap(text, bridgeLineLimit, true);
    if (!wrapped.rest.empty())
        wrapped.lines.back() = wrapped.lines.back().substr(0, 26) + "...";
    if (!names.empty() && river)
        wrapped.lines.push_back("Fluss: " + *river);
    return wrapped.lines;
}

void Client::drawBridgeInfo(SDL_Renderer* renderer) const
{
    const std::vector<std::string> lines = bridgeHoverLines();
    if (lines.empty())
        return;
    const SDL_Rect clip{width - 262, 650, 254, 72};
    SDL_RenderSetClipRect(renderer, &clip);
    text(renderer, width - 248, 655, "BRUECKE UNTER MAUS", gold, 1);
    // The river line follows the names only; a name may itself begin with "Fluss: ".
    const bool riverLine = !bridgeNames.at(*hoveredBridge).empty() && riverNames.at(*hoveredBridge);
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const bool secondary = riverLine && j + 1 == lines.size();
        text(renderer, width - 248, 669 + 12 * static_cast<int>(j), lines[j], secondary ? grey : lightText, 1);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void Client::renderHoverBox(SDL_Renderer* renderer) const
{
    if (hoveredBridge) {
        drawBridgeInfo(renderer);
        renderDisputedArea(renderer);
        return;
    }
    const std::optional<Hex> field = onMap(mouse) ? gameAt(camera.toWorld(mouse)) : std::nullopt;
    const bool builtUp = field && gameMap().at(*field).terrain == Terrain::City;
    const Country* country = hoveredCountry ? &countries.entries[*hoveredCountry] : nullptr;

    text(renderer, width - 248, 690, hoverHeading(*this, builtUp), gold, 1);
    // The country has a row of its own below whatever else is named.
    const bool more = hoveredSea || hoveredLake || hoveredInlandWater || hoveredNationalWater || hoveredRiver ||
                      hoveredCity || builtUp;
    const bool flagged = country && country->status != "disputed";
    int column = width - 248;
    if (country && !more && flagged) {
        flags.draw(renderer, country->id, width - 248, 702);
        column = width - 206;
    }
    const std::vector<std::string> lines = wrap(hoverName(*this, builtUp), SIZE_MAX, false).lines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text(renderer, column, 704 + 12 * static_cast<int>(i), lines[i], lightText, 1);
    if (country && more) {
        if (flagged)
            flags.draw(renderer, country->id, width - 248, 734);
        text(renderer, width - 206, 742, std::string_view(country->name).substr(0, 29), grey, 1);
    }
    renderDisputedArea(renderer);
}

void Client::renderDisputedArea(SDL_Renderer* renderer) const
{
    if (!onMap(mouse) || !map.isWorld())
        return;
    const std::optional<unsigned> area = countries.disputedAt(geographyAt(camera.toWorld(mouse)));
    if (!area)
        return;
    const Country& disputed = countries.disputedAreas[*area];
    const char* kind = disputed.status == "special" ? "SONDERSTATUS: "
                       : disputed.status == "claim" ? "ABWEICHENDER ANSPRUCH: "
                                                    : "STATUS UMSTRITTEN: ";
    text(renderer, 520, 70, kind + disputed.name.substr(0, 45), gold, 1);
}

}  // namespace kelmar
