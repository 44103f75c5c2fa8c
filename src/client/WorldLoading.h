#pragma once

#include "Client.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <future>

namespace kelmar {

// The data files of a map, read on worker threads while the game grid is built. Each is empty
// where its start-up step does not apply; a read that failed holds its error until its step.
struct WorldFiles {
    std::future<Countries> countries;
    std::future<nlohmann::json> waterTerritories;
    std::future<Seas> seas;
    std::future<Seas> lakes;
    std::future<nlohmann::json> riverNames;
    std::future<nlohmann::json> bridgeNames;
    std::future<UrbanAreas> urbanAreas;
};

// Starts reading the files that go with the map; world tells whether it is a world map.
WorldFiles readWorldFiles(const std::filesystem::path& dataDirectory, const std::filesystem::path& mapFile,
                          bool builtInWorld, bool world);

// Loads everything that goes with the client's map from the data directory, in start-up order:
// the army, countries, waters, names, images, cities, the country grid and the operation. A map
// that is not the built-in world (builtInWorld false) is only viewed and gets no game data.
// The results of the files are taken in that order too, so the first failing step decides the
// message and nothing reaches the client before the steps ahead of it have succeeded.
void loadWorldData(Client& client, SDL_Renderer* renderer, WorldFiles& files,
                   const std::filesystem::path& dataDirectory, const std::filesystem::path& mapFile,
                   bool builtInWorld);

// The same with the files read when called, for a client built without them.
void loadWorldData(Client& client, SDL_Renderer* renderer, const std::filesystem::path& dataDirectory,
                   const std::filesystem::path& mapFile, bool builtInWorld);

}  // namespace kelmar
