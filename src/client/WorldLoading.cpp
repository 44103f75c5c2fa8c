#include "WorldLoading.h"

namespace kelmar {

void loadWorldData(Client& client, SDL_Renderer* renderer, const std::filesystem::path& dataDirectory,
                   const std::filesystem::path& mapFile, bool builtInWorld)
{
    if (builtInWorld)
        client.army = Army::load(client.gameMap(), dataDirectory / "units.json");
    if (client.map.isWorld())
        client.countries = Countries::load(dataDirectory / "countries.json");
    if (builtInWorld)
        client.waterTerritories = WaterTerritories::load(client.map, client.countries,
                                                         dataDirectory / "water-territories.json");
    client.seas = Seas::load(dataDirectory / "seas.json");
    client.lakes = Seas::load(dataDirectory / "lakes.json");
    if (builtInWorld)
        client.riverNames = RiverNames::load(client.map, dataDirectory / "river-names.json");
    client.bridgeNames = BridgeNames::load(client.map, mapFile);
    client.flags.load(renderer, dataDirectory);
    client.terrainArt.load(renderer, dataDirectory);
    client.cityGraphics.load(renderer, dataDirectory, "city-marker.bmp");
    client.cityGraphics.loadSizes(renderer, dataDirectory, "city-size-markers.bmp");
    // The city data is the world's: an operational map reads no city file, so the parameters
    // of the world's cities would find no city there.
    if (client.map.isWorld()) {
        client.urbanAreas = UrbanAreas::load(dataDirectory / "urban.json");
        client.placeCities(dataDirectory / "city-parameters.json");
    }
    if (builtInWorld && client.map.isWorld())
        client.countryGrid = CountryGrid::build(client.map, client.countries, &client.waterTerritories, client.cities);
    client.dataDirectory = dataDirectory;
    if (builtInWorld)
        client.battle = Battle::load(client.gameMap(), client.army, dataDirectory / "battles.json");
}

}  // namespace kelmar
