#include "WorldOverview.h"

#include <algorithm>
#include <cmath>

namespace kelmar {

namespace {

double wrapInto(double x, double period)
{
    const double wrapped = std::fmod(x, period);
    return wrapped < 0.0 ? wrapped + period : wrapped;
}

}  // namespace

Point WorldOverview::toMini(Point world) const
{
    return {wrapInto(world.x, period) / period * area.w + area.x, (1.0 + world.y) / height * area.h + area.y};
}

Point WorldOverview::toWorld(Point pixel) const
{
    return {(pixel.x - area.x) / area.w * period, (pixel.y - area.y) / area.h * height - 1.0};
}

std::vector<MiniRect> WorldOverview::viewport(Point lo, Point hi) const
{
    const double top = std::clamp((1.0 + lo.y) / height, 0.0, 1.0);
    const double bottom = std::clamp((1.0 + hi.y) / height, 0.0, 1.0);
    if (top >= bottom || lo.x >= hi.x)
        return {};
    const double y = top * area.h + area.y;
    const double h = (bottom - top) * area.h;
    if (hi.x - lo.x >= period)
        return {{area.x, y, area.w, h}};
    const double start = wrapInto(lo.x, period);
    const double end = start + (hi.x - lo.x);
    std::vector<MiniRect> result{{start / period * area.w + area.x, y, area.w * (std::min(end, period) - start) / period, h}};
    if (end > period)
        result.push_back({area.x, y, (end - period) / period * area.w, h});
    return result;
}

}  // namespace kelmar
