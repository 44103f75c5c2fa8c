#include "Client.h"

#include <cmath>

namespace kelmar {

namespace {

constexpr double zoomStep = 1.15;
constexpr double zoomStepBack = 0.8695652173913044;
constexpr double panStep = 45.0;

}  // namespace

void Client::event(const SDL_Event& e)
{
    const Point viewCentre{(width - sidebar) * 0.5, height * 0.5};
    switch (e.type) {
    case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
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
        case SDLK_HOME: fit(); break;
        default: break;
        }
        break;
    case SDL_MOUSEMOTION:
        mouse = {static_cast<double>(e.motion.x), static_cast<double>(e.motion.y)};
        if (dragging) {
            camera.x += e.motion.xrel;
            camera.y += e.motion.yrel;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        mouse = {static_cast<double>(e.button.x), static_cast<double>(e.button.y)};
        updateHover();
        if ((e.button.button == SDL_BUTTON_MIDDLE || e.button.button == SDL_BUTTON_RIGHT) && onMap(mouse))
            dragging = true;
        break;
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
