#pragma once

#include "Client.h"

#include <SDL.h>

#include <string>

namespace kelmar {

// Renders 25 frames at each of three zoom levels around Vienna while zooming or panning and
// writes the mean cost of the last 20 to standard output; a bare frame is measured alongside.
void runBenchmark(Client& client, SDL_Renderer* renderer, bool zoomBenchmark, const std::string& cityFocus);

}  // namespace kelmar
