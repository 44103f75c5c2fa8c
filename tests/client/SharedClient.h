#pragma once

#include "Client.h"
#include "SdlHarness.h"
#include "WorldLoading.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

namespace kelmar::test {

// One client for a whole suite, because the built-in world takes seconds to load, with one
// renderer that outlives it, since its caches hold that renderer's textures. Suite::load builds
// the client; a load error fails every test of the suite instead of skipping them.
template <typename Suite>
class SharedClient : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        harness_ = std::make_unique<SdlHarness>();
        try {
            client_ = Suite::load(harness_->renderer());
        } catch (const std::exception& e) {
            error_ = e.what();
        }
    }
    static void TearDownTestSuite()
    {
        client_.reset();
        harness_.reset();
    }
    void SetUp() override { ASSERT_NE(client_, nullptr) << error_; }

    static inline std::unique_ptr<SdlHarness> harness_;
    static inline std::unique_ptr<Client> client_;
    static inline std::string error_;
};

// The built-in world as the program loads it.
inline std::unique_ptr<Client> loadWholeWorld(SDL_Renderer* renderer, const std::filesystem::path& data)
{
    auto client = std::make_unique<Client>(Map::load(data / "world.json"), loadCities(data / "cities.json"));
    loadWorldData(*client, renderer, data, data / "world.json", true);
    return client;
}

// The built-in world with its countries, waters and country grid, without cities.
inline std::unique_ptr<Client> loadCountriesOfTheWorld(const std::filesystem::path& data)
{
    auto client = std::make_unique<Client>(Map::load(data / "world.json"), std::vector<City>{});
    client->countries = Countries::load(data / "countries.json");
    client->waterTerritories = WaterTerritories::load(client->map, client->countries, data / "water-territories.json");
    client->countryGrid = CountryGrid::build(client->map, client->countries, &client->waterTerritories, client->cities);
    return client;
}

}  // namespace kelmar::test
