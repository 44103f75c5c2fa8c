#include "SelfCheck.h"

#include "Palette.h"

#include <cmath>
#include <stdexcept>

namespace kelmar {

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("Selbsttest fehlgeschlagen: ") + what);
}

SDL_Event mouseButton(Uint32 type, Uint8 button, Point at)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    return e;
}

SDL_Event motion(Point to, int dx, int dy)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(to.x);
    e.motion.y = static_cast<int>(to.y);
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

}  // namespace

void push(SDL_Event event)
{
    if (SDL_PushEvent(&event) < 0)
        throw std::runtime_error(SDL_GetError());
}

void SelfCheck::checkStart(const Client& client)
{
    if (client.map.isWorld() && !client.regularMap)
        fail("kein Spielraster zur Weltkarte");
    const Point extent = client.map.worldExtent();
    if (!(client.camera.scale > 0.0) ||
        extent.x * client.camera.scale * client.camera.horizontalScale > client.width - Client::sidebar)
        fail("Startansicht zeigt nicht die ganze Karte");
    for (const Unit& unit : client.army.units())
        if (client.gameAt(client.gameWorld(unit.position)) != unit.position)
            fail("Einheit nicht auf ihrem Spielfeld");
}

void SelfCheck::queueInput(const Client& client)
{
    // The middle of the map view: a unit selected from the list is centred there.
    anchor_ = {static_cast<double>((client.width - Client::sidebar) / 2),
               static_cast<double>((client.height - Client::topbar - Client::footer) / 2 + Client::topbar)};
    if (!client.army.units().empty()) {
        const Unit& first = client.army.units().front();
        unit_ = first.id;
        world_ = client.gameWorld(first.position);
        push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {client.width - 200.0, 299.0}));
        push(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, {client.width - 200.0, 299.0}));
        scaleBefore_ = 18.0;
    } else {
        world_ = client.camera.toWorld(anchor_);
        push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, anchor_));
        push(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, anchor_));
        scaleBefore_ = client.camera.scale;
    }
    push(motion(anchor_, 0, 0));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(wheel);
    const Point end{anchor_.x + dragX, anchor_.y + dragY};
    push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, anchor_));
    push(motion(end, dragX, dragY));
    push(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, end));
}

void SelfCheck::verify(const Client& client, SDL_Renderer* renderer) const
{
    if (unit_) {
        if (client.selectedUnit != unit_)
            fail("Einheit nicht ausgewaehlt");
    } else if (!client.selected && !client.selectedCity) {
        fail("Feld nicht ausgewaehlt");
    }
    if (std::abs(client.camera.scale - std::min(scaleBefore_ * 1.15, Camera::maxScale)) > 1e-9)
        fail("Mausrad hat nicht gezoomt");
    // The zoom kept the world point under the anchor, and the drag moved it by the motion; on a
    // wrapping map the camera may have moved on by whole periods, which show the same picture.
    const Point shown = client.camera.toScreen(world_);
    double dx = shown.x - (anchor_.x + dragX);
    if (client.map.wraps()) {
        const double period = client.map.period() * client.camera.scale * client.camera.horizontalScale;
        dx -= std::round(dx / period) * period;
    }
    if (std::abs(dx) > 1.0 || std::abs(shown.y - (anchor_.y + dragY)) > 1.0)
        fail("Zoomanker oder Drag verschiebt die Karte falsch");
    // A city marker under the mouse names its city's field instead.
    if (!client.hoveredCity && client.hovered != client.map.canonical(worldToHex(world_)))
        fail("Feld unter der Maus nicht erkannt");
    if (client.map.isWorld() && client.hovered && unit_ &&
        client.map.at(*client.hovered).terrain == Terrain::Water)
        fail("Einheit steht nicht auf Land");

    // City labels and markers are boxes of the background colour, and on a small world they
    // crowd the map: the probe is large enough that they never fill most of it.
    constexpr int side = 32;
    SDL_Rect probe{static_cast<int>(anchor_.x) + dragX - side / 2, static_cast<int>(anchor_.y) + dragY - side / 2,
                   side, side};
    Uint32 pixels[side * side];
    if (SDL_RenderReadPixels(renderer, &probe, SDL_PIXELFORMAT_ARGB8888, pixels, side * 4) != 0)
        throw std::runtime_error(SDL_GetError());
    const Uint32 empty = 0xFF000000u | (Uint32{background.r} << 16) | (Uint32{background.g} << 8) | background.b;
    int drawn = 0;
    for (Uint32 p : pixels)
        drawn += p != empty;
    if (drawn < side * side / 4)
        fail("Karte nicht gezeichnet");
}

}  // namespace kelmar
