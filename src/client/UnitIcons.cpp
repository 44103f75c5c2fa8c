#include "UnitIcons.h"

#include "Primitives.h"

#include <initializer_list>

namespace kelmar {

namespace {

struct Element {
    int x, y, w, h;
    SDL_Color color;
};

constexpr SDL_Color dark{13, 23, 26, 255};
constexpr SDL_Color edge{77, 94, 91, 255};
constexpr SDL_Color metal{172, 189, 177, 255};
constexpr SDL_Color light{232, 236, 210, 255};
constexpr SDL_Color skin{197, 167, 125, 255};

struct SideColors {
    SDL_Color body, shade, shine;
};

constexpr SideColors blue{{64, 132, 176, 255}, {35, 76, 102, 255}, {130, 197, 225, 255}};
constexpr SideColors red{{171, 76, 62, 255}, {100, 46, 39, 255}, {235, 154, 121, 255}};

class IconPainter {
public:
    IconPainter(SDL_Renderer* renderer, int cx, int cy, int size)
        : renderer_(renderer), cx_(cx), cy_(cy), s_(size / 32.0)
    {
    }

    void fill(std::initializer_list<Element> elements) const
    {
        for (const Element& e : elements) {
            const int left = cx_ + nearest((e.x - 16) * s_);
            const int top = cy_ + nearest((e.y - 16) * s_);
            const int right = cx_ + nearest((e.x + e.w - 16) * s_);
            const int bottom = cy_ + nearest((e.y + e.h - 16) * s_);
            rect(renderer_, {left, top, std::max(right - left, 1), std::max(bottom - top, 1)}, e.color);
        }
    }

private:
    SDL_Renderer* renderer_;
    int cx_, cy_;
    double s_;
};

void drawTank(const IconPainter& p, const SideColors& c)
{
    p.fill({{5, 10, 6, 16, dark}, {21, 10, 6, 16, dark}, {6, 11, 4, 14, edge}, {22, 11, 4, 14, edge}});
    for (int y : {12, 15, 18, 21, 24})
        p.fill({{6, y, 4, 1, metal}, {22, y, 4, 1, metal}});
    p.fill({{10, 9, 12, 17, c.shade}, {11, 9, 10, 15, c.body}, {11, 9, 10, 2, c.shine}, {12, 23, 8, 2, dark},
            {12, 12, 9, 9, dark}, {12, 12, 8, 8, c.shade}, {12, 12, 7, 6, c.body}, {12, 12, 7, 1, c.shine},
            {14, 14, 3, 3, metal},
            {16, 5, 3, 10, dark}, {16, 5, 2, 9, metal}, {16, 5, 1, 8, light},
            {12, 21, 3, 1, c.shine}, {18, 21, 2, 1, c.shine}});
}

void drawInfantry(const IconPainter& p, const SideColors& c)
{
    p.fill({{9, 20, 14, 7, dark}, {9, 19, 13, 6, c.shade}, {11, 18, 9, 7, c.body}, {12, 18, 2, 6, c.shine},
            {17, 18, 2, 6, c.shine},
            {12, 10, 9, 9, dark}, {13, 12, 7, 6, skin}, {13, 15, 2, 3, {145, 115, 85, 255}},
            {12, 8, 8, 3, c.body}, {10, 10, 12, 4, c.body}, {11, 9, 8, 2, c.shine}, {10, 13, 12, 1, dark},
            {17, 15, 2, 1, dark},
            {22, 8, 2, 18, dark}, {22, 8, 1, 12, metal}, {21, 19, 3, 6, {151, 116, 74, 255}},
            {19, 20, 4, 2, skin}});
}

void drawRecon(const IconPainter& p, const SideColors& c)
{
    for (int y : {10, 20})
        p.fill({{5, y, 5, 6, dark}, {22, y, 5, 6, dark}, {5, y, 1, 5, metal}, {26, y, 1, 5, edge}});
    p.fill({{9, 8, 14, 19, dark}, {10, 8, 12, 18, c.shade}, {11, 8, 10, 16, c.body}, {11, 8, 10, 2, c.shine},
            {11, 12, 10, 6, dark}, {12, 12, 8, 4, {101, 148, 155, 255}}, {12, 12, 8, 1, light},
            {15, 12, 1, 4, dark},
            {12, 20, 8, 4, c.shade}, {12, 23, 8, 1, c.shine}, {10, 9, 2, 2, light}, {20, 9, 2, 2, light},
            {19, 5, 1, 7, metal}, {19, 5, 4, 2, c.shine}});
}

}  // namespace

void drawUnitIcon(SDL_Renderer* r, UnitClass kind, int side, int cx, int cy, int size, bool selected)
{
    const IconPainter painter(r, cx, cy, size);
    const SideColors& colors = side == 0 ? blue : red;
    painter.fill({{1, 4, 30, 27, {9, 17, 20, 255}},
                  {0, 1, 32, 28, selected ? SDL_Color{240, 194, 99, 255} : edge},
                  {1, 2, 30, 26, {24, 38, 41, 255}},
                  {2, 3, 28, 2, colors.body}});
    switch (kind) {
    case UnitClass::Tank: drawTank(painter, colors); break;
    case UnitClass::Infantry: drawInfantry(painter, colors); break;
    default: drawRecon(painter, colors); break;
    }
}

}  // namespace kelmar
