// kelmar-views DATA OUT STEP...
// Plays the built-in world of DATA offscreen. A step NAME:LON:LAT:ZOOM looks at that place and
// saves the frame as OUT/NAME.bmp; NAME alone saves the current frame. Actions change the game
// in between: @select:ID, @mouse:ID (the mouse over a unit), @cursor:DQ:DR (the mouse a field
// offset away from the selected unit), @move:DQ:DR (the selected unit by that offset), @attack:ID, @log, @end (end
// of turn), @hover:LON:LAT (the mouse over that place), @click (a left click where the mouse is),
// @size:W:H (the window at that size).
#include "Client.h"
#include "RunLoop.h"
#include "WorldLoading.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> fields(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string field; std::getline(in, field, ':');)
        result.push_back(field);
    return result;
}

void act(kelmar::Client& client, SDL_Window* window, const std::vector<std::string>& step)
{
    const std::string& action = step[0];
    const auto number = [&](std::size_t i) { return std::stoi(step.at(i)); };
    if (action == "@select") {
        client.selectUnit(number(1), true);
    } else if (action == "@mouse") {
        const kelmar::Unit* unit = client.army.find(number(1));
        if (!unit)
            throw std::runtime_error("Einheit nicht gefunden");
        client.mouse = client.camera.toScreen(client.gameWorld(unit->position));
        client.updateHover();
    } else if (action == "@cursor") {
        const kelmar::Hex from = client.army.find(*client.selectedUnit)->position;
        client.mouse = client.camera.toScreen(client.gameWorld({from.q + number(1), from.r + number(2)}));
        client.updateHover();
    } else if (action == "@hover") {
        const kelmar::Point place{std::stod(step.at(1)), std::stod(step.at(2))};
        client.mouse = client.camera.toScreen(kelmar::hexToWorld(client.map.hexAtGeography(place)));
        client.updateHover();
    } else if (action == "@click") {
        client.clickMap();
        client.updateHover();
    } else if (action == "@move") {
        const kelmar::Hex from = client.army.find(*client.selectedUnit)->position;
        client.moveTo({from.q + number(1), from.r + number(2)});
    } else if (action == "@attack") {
        client.attackUnit(number(1));
    } else if (action == "@log") {
        client.showLog = !client.showLog;
    } else if (action == "@end") {
        client.renewMovement();
    } else if (action == "@size") {
        SDL_SetWindowSize(window, number(1), number(2));
        // As the window system reports it.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = number(1);
        e.window.data2 = number(2);
        client.event(e);
    } else {
        throw std::runtime_error("Unbekannter Schritt: " + action);
    }
}

int run(int argc, char* argv[])
{
    if (argc < 4)
        throw std::runtime_error("Aufruf: kelmar-views DATEN ZIEL NAME:LAENGE:BREITE:ZOOM...");
    const std::filesystem::path data = argv[1];
    const std::filesystem::path out = argv[2];
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("views", 0, 0, 1280, 850, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer)
        throw std::runtime_error(SDL_GetError());
    {
        kelmar::Client client(kelmar::Map::load(data / "world.json"), kelmar::loadCities(data / "cities.json"));
        kelmar::loadWorldData(client, renderer, data, data / "world.json", true);
        for (int i = 3; i < argc; ++i) {
            const std::vector<std::string> step = fields(argv[i]);
            if (step.empty())
                throw std::runtime_error("Leerer Schritt");
            if (step[0].starts_with("@")) {
                act(client, window, step);
                continue;
            }
            if (step.size() == 4)
                client.focusGeography({std::stod(step[1]), std::stod(step[2])}, std::stod(step[3]));
            client.render(renderer);
            kelmar::screenshot(renderer, client.width, client.height, (out / (step[0] + ".bmp")).string());
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelmar-views: %s\n", e.what());
        return 1;
    }
}
