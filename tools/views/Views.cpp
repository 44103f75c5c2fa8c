// kelmar-views DATA OUT NAME:LON:LAT:ZOOM...
// Renders each view of the world map in DATA offscreen and saves it as OUT/NAME.bmp.
#include "Client.h"
#include "RunLoop.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

struct View {
    std::string name;
    kelmar::Point geography;
    double zoom = 1.0;
};

View parseView(const std::string& text)
{
    std::istringstream in(text);
    View view;
    char colon = 0;
    std::getline(in, view.name, ':');
    if (!(in >> view.geography.x >> colon >> view.geography.y >> colon >> view.zoom))
        throw std::runtime_error("Ungueltige Ansicht: " + text);
    return view;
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
        kelmar::Client client(kelmar::Map::load(data / "world.json"), {});
        client.army = kelmar::Army::load(client.gameMap(), data / "units.json");
        client.battle = kelmar::Battle::load(client.gameMap(), client.army, data / "battles.json");
        client.terrainArt.load(renderer, data);
        for (int i = 3; i < argc; ++i) {
            const View view = parseView(argv[i]);
            client.focusGeography(view.geography, view.zoom);
            client.render(renderer);
            kelmar::screenshot(renderer, client.width, client.height, (out / (view.name + ".bmp")).string());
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
