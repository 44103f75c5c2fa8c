#include "Tone.h"

#include <algorithm>
#include <cmath>

namespace kelmar::art {

namespace {

// A hexagon covers the middle 78 % of its cell.
constexpr float hexShare = 0.78f;

void scaleTowards(Image& image, Color target)
{
    int lo = static_cast<int>(std::lround(image.width() * (1.0f - hexShare) * 0.5f));
    int hi = image.width() - lo;
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int y = lo; y < hi; ++y) {
        for (int x = lo; x < hi; ++x) {
            const Color& c = image.at(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
            ++count;
        }
    }
    float gr = static_cast<float>(target.r * count / std::max(r, 1e-6));
    float gg = static_cast<float>(target.g * count / std::max(g, 1e-6));
    float gb = static_cast<float>(target.b * count / std::max(b, 1e-6));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            Color& c = image.at(x, y);
            c = {std::min(c.r * gr, 1.0f), std::min(c.g * gg, 1.0f), std::min(c.b * gb, 1.0f), c.a};
        }
    }
}

}  // namespace

void matchMean(Image& image, Color target)
{
    // Texels clipped at full brightness cannot follow the gain; the others
    // make up for them over a few rounds.
    for (int round = 0; round < 4; ++round) scaleTowards(image, target);
}

}  // namespace kelmar::art
