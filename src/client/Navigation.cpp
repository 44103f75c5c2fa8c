#include "Client.h"

#include <cmath>

namespace kelmar {

double Client::verticalScaleForZoom(double zoom) const
{
    return map.isWorld() ? worldVerticalScale(map.height(), zoom) : 1.0;
}

void Client::zoom(double factor, Point anchor)
{
    const double next = std::clamp(camera.scale * factor, Camera::minScale, Camera::maxScale);
    if (next == camera.scale)
        return;
    camera.zoom(factor, anchor);
    adjustProjection(anchor);
}

void Client::adjustProjection(Point anchor)
{
    const Point w = camera.toWorld(anchor);
    camera.verticalScale = verticalScaleForZoom(camera.scale);
    camera.y = anchor.y - camera.scale * w.y * camera.verticalScale;
}

void Client::panTo(Point world)
{
    camera.x = (width - sidebar) * 0.5 - camera.scale * world.x * camera.horizontalScale;
    camera.y = (height - topbar - footer) * 0.5 + topbar - camera.scale * world.y * camera.verticalScale;
}

void Client::centerOn(Point world, double scale)
{
    camera.scale = scale;
    camera.verticalScale = verticalScaleForZoom(scale);
    panTo(world);
}

void Client::fit()
{
    const Point e = map.worldExtent();
    camera.verticalScale = 1.0;
    camera.horizontalScale = map.isWorld() ? map.height() * sqrt3 / map.width() : 1.0;
    // The viewport less a margin of 32 pixels on every side.
    const double sy = (height - 180) / e.y;
    const double sx = (width - 334) / (e.x * camera.horizontalScale);
    camera.scale = std::clamp(std::min(sx, sy), Camera::minScale, Camera::maxScale);
    camera.x = (width - sidebar) * 0.5 - (e.x - sqrt3) * camera.scale * camera.horizontalScale * 0.5;
    camera.y = (height - topbar - footer) * 0.5 + topbar - camera.scale * (e.y - 2.0) * 0.5;
    updateHover();
}

void Client::focusGeography(Point coordinates, double scale)
{
    const Hex h = map.hexAtGeography(coordinates);
    centerOn(hexToWorld(h), std::clamp(scale, Camera::minScale, Camera::maxScale));
    selected.reset();
    selectedCity.reset();
    selectedCountry.reset();
    selectedUnit.reset();
    range.clear();
    dragging = false;
    updateHover();
}

// The picture repeats every world period on a wrapping map, so the offset can be kept
// within two periods of the origin under endless panning.
void Client::wrapCamera()
{
    if (!map.wraps())
        return;
    const double period = map.width() * sqrt3 * camera.scale * camera.horizontalScale;
    if (std::abs(camera.x) > 2.0 * period)
        camera.x = std::fmod(camera.x, period);
}

}  // namespace kelmar
