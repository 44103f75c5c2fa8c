#include "Client.h"
#include "Palette.h"
#include "Primitives.h"

#include <cmath>

namespace kelmar {

namespace {

constexpr SDL_Color newBridge{170, 231, 170, 255};

double length(Point p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

}  // namespace

std::optional<RiverGraphics::Choice> Client::bridgeCandidate() const
{
    if (camera.scale < 7.0 || !onMap(mouse))
        return std::nullopt;
    return riverGraphics().hit(mouse, false);
}

void Client::buildBridge()
{
    if (battle && battle->finished()) {
        movementMessage = "Partie beendet";
        return;
    }
    const std::optional<RiverGraphics::Choice> candidate = bridgeCandidate();
    if (!candidate) {
        movementMessage = camera.scale < 7.0 ? "Bitte naeher heranzoomen. B/ESC: Baumodus beenden"
                                             : "Eine Flussstelle anklicken. B/ESC: Baumodus beenden";
        return;
    }
    const RiverEdge& edge = map.rivers()[candidate->source];
    if (map.bridgeBetween(edge.a, edge.b)) {
        movementMessage = "Hier steht bereits eine Bruecke. B/ESC: Beenden";
        return;
    }
    if (!map.setBridge(edge.a, edge.b, true)) {
        movementMessage = "Bruecken benoetigen zwei Landufer. B/ESC: Beenden";
        return;
    }
    if (regularMap)
        regularMap->syncSourceBridge(map, candidate->source);
    ++mapGeneration;
    miniTexture.reset();
    if (selectedUnit && army.find(*selectedUnit))
        range = army.reachable(gameMap(), *selectedUnit);
    movementMessage = "Bruecke gebaut - Flusssperre aufgehoben. B/ESC: Beenden";
}

void Client::renderBridgePreview(SDL_Renderer* renderer) const
{
    if (!bridgeMode)
        return;
    const std::optional<RiverGraphics::Choice> candidate = bridgeCandidate();
    if (!candidate)
        return;
    const Point t = candidate->tangent;
    const double size = length(t);
    if (size < 1e-8)
        return;
    const double half = candidate->width * 0.5 + 6.0;
    const Point n{-t.y / size * half, t.x / size * half};
    const RiverEdge& edge = map.rivers()[candidate->source];
    const SDL_Color c = map.bridgeBetween(edge.a, edge.b) ? gold : newBridge;
    line(renderer, {candidate->center.x - n.x, candidate->center.y - n.y},
         {candidate->center.x + n.x, candidate->center.y + n.y}, c);
}

std::optional<Point> Client::bridgeWaypoint(Hex a, Hex b, Point pa, Point pb) const
{
    const Map& grid = gameMap();
    const RiverEdge* edge = grid.riverEdge(a, b);
    if (!edge || !edge->bridge)
        return std::nullopt;
    const auto index = static_cast<unsigned>(edge - grid.rivers().data());
    const std::optional<Point> p = riverGraphics().bridgeCenter(index);
    if (!p)
        return std::nullopt;
    const Point middle{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
    if (length({p->x - middle.x, p->y - middle.y}) > length({pb.x - pa.x, pb.y - pa.y}))
        return std::nullopt;
    return p;
}

}  // namespace kelmar
