#include "Client.h"

#include <cmath>

namespace kelmar {

namespace {

constexpr double zoomStep = 1.15;
constexpr double zoomStepBack = 0.8695652173913044;
constexpr double panStep = 45.0;

bool inside(Point p, const SDL_Rect& box)
{
    return p.x >= box.x && p.x < box.x + box.w && p.y >= box.y && p.y < box.y + box.h;
}

}  // namespace

void Client::keyPressed(const SDL_KeyboardEvent& key)
{
    const Point viewCentre{(width - sidebar) * 0.5, height * 0.5};
    switch (key.keysym.sym) {
    case SDLK_TAB: focusOperation(); break;
    case SDLK_RETURN:
    case SDLK_r:
        if (!key.repeat)
            renewMovement();
        break;
    case SDLK_ESCAPE:
        bridgeMode = false;
        movementMessage.clear();
        selected.reset();
        selectedCity.reset();
        selectedCountry.reset();
        selectedUnit.reset();
        range.clear();
        break;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: zoom(zoomStep, viewCentre); break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: zoom(zoomStepBack, viewCentre); break;
    case SDLK_a:
    case SDLK_LEFT: camera.x += panStep; break;
    case SDLK_d:
    case SDLK_RIGHT: camera.x -= panStep; break;
    case SDLK_w:
    case SDLK_UP: camera.y += panStep; break;
    case SDLK_s:
    case SDLK_DOWN: camera.y -= panStep; break;
    case SDLK_b:
        bridgeMode = !bridgeMode;
        movementMessage.clear();
        break;
    case SDLK_c:
        citiesVisible = !citiesVisible;
        selectedCity.reset();
        hoveredCity.reset();
        break;
    case SDLK_h: showLog = !showLog; break;
    case SDLK_l: legendVisible = !legendVisible; break;
    case SDLK_n:
        if (!key.repeat)
            restartBattle();
        break;
    case SDLK_u: nextUnit(); break;
    case SDLK_HOME: fit(); break;
    default: break;
    }
}

void Client::buttonPressed(const SDL_MouseButtonEvent& button)
{
    mouse = {static_cast<double>(button.x), static_cast<double>(button.y)};
    updateHover();
    const bool left = button.button == SDL_BUTTON_LEFT;
    if (button.button == SDL_BUTTON_MIDDLE && selectedUnit) {
        selectedUnit.reset();
        range.clear();
        selected.reset();
        movementMessage.clear();
        dragging = false;
        updateHover();
        return;
    }
    // The focus button; the click goes on through the other regions, which it does not overlap.
    if (left && inside(mouse, focusButton()))
        focusOperation();
    const bool inUnitList = mouse.x >= width - 256 && mouse.x < width - 14 && mouse.y >= 285 &&
                            mouse.y < 285 + 31.0 * static_cast<double>(army.units().size());
    const SDL_Rect turn = turnButton();
    const bool onTurnButton = inside(mouse, turn);
    if (left && map.isWorld() && miniGeometry().contains(mouse)) {
        panTo(miniGeometry().toWorld(mouse));
        dragging = false;
    } else if (left && inUnitList && !legendVisible && !showLog) {
        const auto row = static_cast<std::size_t>((static_cast<int>(mouse.y) - 285) / 31);
        selectUnit(army.units()[row].id, true);
    } else if (left && onTurnButton) {
        if (battle && battle->finished())
            restartBattle();
        else
            renewMovement();
    } else if (left && onMap(mouse)) {
        clickMap();
    }
    if ((button.button == SDL_BUTTON_MIDDLE || button.button == SDL_BUTTON_RIGHT) && onMap(mouse))
        dragging = true;
}

void Client::clickMap()
{
    selectedCountry = hoveredCountry;
    if (bridgeMode) {
        buildBridge();
        return;
    }
    if (const std::optional<int> unit = unitAt(mouse)) {
        const Unit* own = selectedUnit ? army.find(*selectedUnit) : nullptr;
        const Unit* target = army.find(*unit);
        if (battle && own && own->side == 0 && target && target->side != 0)
            attackUnit(*unit);
        else
            selectUnit(*unit, false);
        return;
    }
    if (selectedUnit) {
        if (const std::optional<Hex> h = gameAt(camera.toWorld(mouse)))
            moveTo(*h);
        return;
    }
    selected = gameAt(camera.toWorld(mouse));
    selectedCity = hoveredCity;
}

void Client::event(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN: keyPressed(e.key); break;
    case SDL_MOUSEMOTION:
        mouse = {static_cast<double>(e.motion.x), static_cast<double>(e.motion.y)};
        if (dragging) {
            camera.x += e.motion.xrel;
            camera.y += e.motion.yrel;
        }
        break;
    case SDL_MOUSEBUTTONDOWN: buttonPressed(e.button); break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_MIDDLE || e.button.button == SDL_BUTTON_RIGHT)
            dragging = false;
        break;
    case SDL_MOUSEWHEEL:
        if (onMap(mouse)) {
            const int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            zoom(std::pow(zoomStep, steps), mouse);
        }
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The view keeps its centre.
            camera.x += (e.window.data1 - width) * 0.5;
            camera.y += (e.window.data2 - height) * 0.5;
            width = e.window.data1;
            height = e.window.data2;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: dragging = false; break;
        case SDL_WINDOWEVENT_LEAVE: mouse = {-1.0, -1.0}; break;
        default: break;
        }
        break;
    case SDL_QUIT: running = false; break;
    default: break;
    }
    wrapCamera();
    updateHover();
}

}  // namespace kelmar
