#pragma once

#include "Image.h"

#include <vector>

namespace kelmar::art {

struct Vec {
    float x = 0.0f;
    float y = 0.0f;
};

// Antialiased shapes composited over the image; like the image they wrap
// around its edges.
void fillPolygon(Image& image, const std::vector<Vec>& points, Color c);
void fillDisc(Image& image, Vec center, float radius, Color c);
void strokeLine(Image& image, Vec a, Vec b, float width, Color c);

}  // namespace kelmar::art
