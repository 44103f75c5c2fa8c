#include "WorldLoading.h"

#include <utility>

namespace kelmar {
namespace {

// Starts a read on a worker thread, or nothing when its step does not apply. Where no thread can
// be had, the read runs when its result is taken, so start-up still goes on.
template <typename Read>
auto inBackground(bool applies, Read read) -> std::future<decltype(read())>
{
    if (!applies)
        return {};
    return std::async(std::launch::async | std::launch::deferred, std::move(read));
}

}  // namespace

WorldFiles readWorldFiles(const std::filesystem::path& dataDirectory, const std::filesystem::path& mapFile,
                          bool builtInWorld, bool world)
{
    // The paths are copied into the tasks, which may outlive the caller's arguments.
    const std::filesystem::path data = dataDirectory;
    return {
        inBackground(world, [data] { return Countries::load(data / "countries.json"); }),
        inBackground(builtInWorld, [data] { return WaterTerritories::read(data / "water-territories.json"); }),
        inBackground(true, [data] { return Seas::load(data / "seas.json"); }),
        inBackground(true, [data] { return Seas::load(data / "lakes.json"); }),
        inBackground(builtInWorld, [data] { return RiverNames::read(data / "river-names.json"); }),
        inBackground(true, [mapFile] { return BridgeNames::read(mapFile); }),
        inBackground(world, [data] { return UrbanAreas::load(data / "urban.json"); }),
    };
}

void loadWorldData(Client& client, SDL_Renderer* renderer, WorldFiles& files,
                   const std::filesystem::path& dataDirectory, const std::filesystem::path& mapFile,
                   bool builtInWorld)
{
    const bool world = client.map.isWorld();
    // The names need the map in its final place; only reads of it follow until they are taken.
    auto riverNames = inBackground(builtInWorld, [&] {
        return RiverNames::fromDocument(client.map, files.riverNames.get());
    });
    auto bridgeNames =
        inBackground(true, [&] { return BridgeNames::fromDocument(client.map, files.bridgeNames.get()); });
    if (builtInWorld)
        client.army = Army::load(client.gameMap(), dataDirectory / "units.json");
    if (world)
        client.countries = files.countries.get();
    if (builtInWorld)
        client.waterTerritories =
            WaterTerritories::fromDocument(client.map, client.countries, files.waterTerritories.get());
    client.seas = files.seas.get();
    client.lakes = files.lakes.get();
    if (builtInWorld)
        client.riverNames = riverNames.get();
    client.bridgeNames = bridgeNames.get();
    client.flags.load(renderer, dataDirectory);
    client.terrainArt.load(renderer, dataDirectory);
    client.cityGraphics.load(renderer, dataDirectory, "city-marker.bmp");
    client.cityGraphics.loadSizes(renderer, dataDirectory, "city-size-markers.bmp");
    // The city data is the world's: an operational map reads no city file, so the parameters
    // of the world's cities would find no city there.
    if (world) {
        client.urbanAreas = files.urbanAreas.get();
        client.placeCities(dataDirectory / "city-parameters.json");
    }
    if (builtInWorld && world)
        client.countryGrid = CountryGrid::build(client.map, client.countries, &client.waterTerritories, client.cities);
    if (builtInWorld)
        client.battle = Battle::load(client.gameMap(), client.army, dataDirectory / "battles.json");
    client.keepOperationStart();
}

void loadWorldData(Client& client, SDL_Renderer* renderer, const std::filesystem::path& dataDirectory,
                   const std::filesystem::path& mapFile, bool builtInWorld)
{
    WorldFiles files = readWorldFiles(dataDirectory, mapFile, builtInWorld, client.map.isWorld());
    loadWorldData(client, renderer, files, dataDirectory, mapFile, builtInWorld);
}

}  // namespace kelmar
