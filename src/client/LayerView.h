#pragma once

#include "Camera.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace kelmar {

// Where the coordinates a layer computed land in the window. Straight drawing hands them to SDL
// as they are. A cached layer computes them relative to a whole-pixel origin and snaps them down
// to whole pixels before adding it, so that its picture moved by whole pixels is the picture
// drawn anew at the moved camera.
struct PixelOrigin {
    int x = 0;
    int y = 0;
    bool snapped = false;

    SDL_FPoint place(Point local) const
    {
        if (!snapped)
            return {static_cast<float>(local.x), static_cast<float>(local.y)};
        return {static_cast<float>(placed(local.x, x)), static_cast<float>(placed(local.y, y))};
    }

    // SDL cuts a position down to its pixel towards zero. The pixel here is the local one moved by
    // the origin, whatever the origin; the fraction is kept where SDL drops it anyway, so that SDL
    // sees the shapes it saw before.
    static double placed(double local, int origin)
    {
        // A value a rounding error short of a whole pixel is that pixel, as in single precision.
        const double pixel = std::floor(local + 1e-6);
        const double at = pixel + origin;
        return at < 0 ? at : at + std::clamp(local - pixel, 0.0, 0.99);
    }
};

// One drawing of a map layer: the camera it projects with into its own coordinates, where those
// land in the window, and the window rectangle it has to cover.
struct LayerView {
    Camera camera;
    PixelOrigin origin;
    SDL_Rect area{};

    Point local(Point window) const { return {window.x - origin.x, window.y - origin.y}; }
    Point toWorld(Point window) const { return camera.toWorld(local(window)); }
    // The area in the layer's own coordinates.
    SDL_Rect localArea() const { return {area.x - origin.x, area.y - origin.y, area.w, area.h}; }
};

// The camera itself, drawing straight into the window.
inline LayerView straightView(const Camera& camera, const SDL_Rect& area)
{
    return {camera, {}, area};
}

// A camera split into a whole-pixel origin and what is left of its position, which two cameras
// a whole number of pixels apart share exactly.
inline LayerView anchoredView(const Camera& camera, const SDL_Rect& area)
{
    constexpr double reach = 1 << 30;
    if (!(std::abs(camera.x) < reach && std::abs(camera.y) < reach))
        return {camera, {0, 0, true}, area};
    const double x = std::floor(camera.x);
    const double y = std::floor(camera.y);
    Camera phase = camera;
    phase.x = camera.x - x;
    phase.y = camera.y - y;
    return {phase, {static_cast<int>(x), static_cast<int>(y), true}, area};
}

}  // namespace kelmar
