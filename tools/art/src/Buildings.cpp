#include "Buildings.h"

#include <cmath>

namespace kelmar::art {

namespace {

constexpr Color plaster = rgb(232, 220, 192);
constexpr Color stone = rgb(204, 198, 184);
constexpr Color glass = rgb(100, 132, 160);
constexpr Color windowLight = rgb(250, 232, 160);

void box(Image& image, float x0, float y0, float x1, float y1, Color c)
{
    fillPolygon(image, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c);
}

// The east side is turned away from the light.
void eastSide(Image& image, const Building& b, float top, Color wall)
{
    float x1 = b.ground.x + b.width / 2;
    float lean = b.width * 0.18f;
    fillPolygon(image,
                {{x1, top}, {x1 + lean, top - lean * 0.6f}, {x1 + lean, b.ground.y - lean * 0.6f},
                 {x1, b.ground.y}},
                brightened(wall, 0.62f));
}

void house(Image& image, const Building& b)
{
    float x0 = b.ground.x - b.width / 2;
    float x1 = b.ground.x + b.width / 2;
    float eave = b.ground.y - b.height;
    float back = eave - b.depth;
    float ridge = back + b.depth * 0.42f;
    box(image, x0, eave, x1, b.ground.y, plaster);
    eastSide(image, b, eave, plaster);
    // A door and two windows, dark against the plaster.
    float unitW = b.width / 7;
    box(image, b.ground.x - unitW * 0.5f, b.ground.y - b.height * 0.55f, b.ground.x + unitW * 0.5f,
        b.ground.y, brightened(ink, 1.6f));
    for (float wx : {x0 + unitW * 1.2f, x1 - unitW * 2.2f})
        box(image, wx, eave + b.height * 0.25f, wx + unitW, eave + b.height * 0.55f,
            brightened(ink, 1.8f));
    box(image, x0 - 2, back, x1 + 2, ridge, brightened(b.roof, 1.18f));
    box(image, x0 - 2, ridge, x1 + 2, eave + 3, brightened(b.roof, 0.82f));
    box(image, x0 - 2, ridge - 1.5f, x1 + 2, ridge + 1.5f, brightened(b.roof, 0.6f));
}

void tower(Image& image, const Building& b, bool battlements)
{
    float x0 = b.ground.x - b.width / 2;
    float x1 = b.ground.x + b.width / 2;
    float top = b.ground.y - b.height;
    box(image, x0, top, b.ground.x, b.ground.y, stone);
    box(image, b.ground.x, top, x1, b.ground.y, brightened(stone, 0.8f));
    eastSide(image, b, top, stone);
    box(image, b.ground.x - b.width * 0.14f, top + b.height * 0.12f, b.ground.x + b.width * 0.14f,
        top + b.height * 0.3f, brightened(ink, 1.4f));
    if (battlements) {
        for (int k = 0; k < 3; ++k) {
            float bx = x0 + k * b.width * 0.4f;
            box(image, bx, top - b.depth * 0.35f, bx + b.width * 0.2f, top + 1, stone);
        }
        return;
    }
    // A spire, its western face in the light.
    float tip = top - b.depth;
    fillPolygon(image, {{x0 - 2, top + 1}, {b.ground.x, top + 1}, {b.ground.x, tip}},
                brightened(b.roof, 1.15f));
    fillPolygon(image, {{b.ground.x, top + 1}, {x1 + 2, top + 1}, {b.ground.x, tip}},
                brightened(b.roof, 0.75f));
}

void highRise(Image& image, const Building& b)
{
    float x0 = b.ground.x - b.width / 2;
    float x1 = b.ground.x + b.width / 2;
    float top = b.ground.y - b.height;
    box(image, x0, top, x1, b.ground.y, glass);
    eastSide(image, b, top, glass);
    fillPolygon(image,
                {{x0, top}, {x1, top}, {x1 + b.width * 0.18f, top - b.width * 0.108f},
                 {x0 + b.width * 0.18f, top - b.width * 0.108f}},
                b.roof);
    // Lit window bands, wide enough to survive heavy downscaling.
    for (float y = top + 6; y + 4 < b.ground.y - 4; y += 11)
        box(image, x0 + 4, y, x1 - 4, y + 5, mix(glass, windowLight, 0.75f));
    box(image, b.ground.x - 1.5f, top, b.ground.x + 1.5f, b.ground.y, brightened(glass, 0.7f));
}

}  // namespace

void drawBuilding(Image& image, const Building& b)
{
    switch (b.kind) {
    case BuildingKind::House: house(image, b); break;
    case BuildingKind::Tower: tower(image, b, false); break;
    case BuildingKind::WallTower: tower(image, b, true); break;
    case BuildingKind::HighRise: highRise(image, b); break;
    }
}

void drawWall(Image& image, Vec a, Vec b, float height)
{
    float top = 5.0f;
    fillPolygon(image, {{a.x, a.y - height}, {b.x, b.y - height}, {b.x, b.y}, {a.x, a.y}},
                brightened(stone, 0.86f));
    fillPolygon(image,
                {{a.x, a.y - height - top}, {b.x, b.y - height - top}, {b.x, b.y - height},
                 {a.x, a.y - height}},
                brightened(stone, 1.1f));
}

}  // namespace kelmar::art
