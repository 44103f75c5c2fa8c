#pragma once

#include "Canvas.h"

namespace kelmar::art {

// Outlines and the halo around a town.
inline constexpr Color ink = rgb(30, 28, 30);

enum class BuildingKind { House, Tower, HighRise, WallTower };

// A building seen from the south and above: roof on top, front wall below.
struct Building {
    BuildingKind kind = BuildingKind::House;
    Vec ground;  // middle of the front wall's foot, in texels
    float width = 0.0f;
    float depth = 0.0f;   // of the roof as seen from above
    float height = 0.0f;  // of the front wall
    Color roof;
};

void drawBuilding(Image& image, const Building& b);

// A stretch of town wall between two points on the ground.
void drawWall(Image& image, Vec a, Vec b, float height);

}  // namespace kelmar::art
