#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

namespace kelmar {

// Draws text in the built-in 5 x 7 font; each font pixel is scale x scale screen pixels and
// each character advances 6 x scale.
void text(SDL_Renderer* renderer, int x, int y, std::string_view value, SDL_Color color, int scale);
// Whether c has pixels of its own; any other character, the blank among them, draws nothing.
bool hasGlyph(char c);
// Appends the rectangles that text() fills, so that texts of one colour can be drawn together.
void textRuns(int x, int y, std::string_view value, int scale, std::vector<SDL_Rect>& runs);

}  // namespace kelmar
