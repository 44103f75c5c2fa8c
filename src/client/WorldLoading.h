#pragma once

#include "Client.h"

#include <SDL.h>

#include <filesystem>

namespace kelmar {

// Loads everything that goes with the client's map from the data directory, in start-up order:
// the army, countries, waters, names, images, cities, the country grid and the operation. A map
// that is not the built-in world (builtInWorld false) is only viewed and gets no game data.
void loadWorldData(Client& client, SDL_Renderer* renderer, const std::filesystem::path& dataDirectory,
                   const std::filesystem::path& mapFile, bool builtInWorld);

}  // namespace kelmar
