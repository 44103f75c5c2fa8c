#include "Benchmark.h"

#include <iostream>
#include <stdexcept>

namespace kelmar {

namespace {

constexpr double levels[] = {0.1, 4.0, 18.0};
constexpr int framesPerLevel = 25;
constexpr int warmFrames = 5;
constexpr double measuredFrames = framesPerLevel - warmFrames;
constexpr Point vienna{16.3738, 48.2082};

double milliseconds(Uint64 start)
{
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Clear, one copy of a window-sized texture, present: the floor every frame pays.
double bareFrameMilliseconds(SDL_Renderer* renderer, int width, int height)
{
    const TexturePtr layer(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                             width, height));
    if (!layer)
        throw std::runtime_error(SDL_GetError());
    SDL_SetTextureBlendMode(layer.get(), SDL_BLENDMODE_BLEND);
    double total = 0.0;
    for (int frame = 0; frame < framesPerLevel; ++frame) {
        const Uint64 start = SDL_GetPerformanceCounter();
        SDL_SetRenderDrawColor(renderer, 19, 31, 34, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, layer.get(), nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (frame >= warmFrames)
            total += milliseconds(start);
    }
    return total / measuredFrames;
}

// The same view drawn again and again: what every frame costs once the caches are warm.
double stillFrameMilliseconds(const Client& client, SDL_Renderer* renderer)
{
    double total = 0.0;
    for (int frame = 0; frame < framesPerLevel; ++frame) {
        const Uint64 start = SDL_GetPerformanceCounter();
        client.render(renderer);
        SDL_RenderPresent(renderer);
        if (frame >= warmFrames)
            total += milliseconds(start);
    }
    return total / measuredFrames;
}

}  // namespace

void runBenchmark(Client& client, SDL_Renderer* renderer, bool zoomBenchmark, const std::string& cityFocus)
{
    SDL_RenderSetVSync(renderer, 0);
    client.benchmarkTimings = true;
    for (const double level : levels) {
        client.focusGeography(vienna, level);
        if (!cityFocus.empty()) {
            client.focusCity(cityFocus);
            client.centerOn(client.cityWorld(*client.selectedCity), level);
            client.selectedCountry = client.countries.at(client.cities[*client.selectedCity].geography);
        }
        client.mouse = {(client.width - Client::sidebar) * 0.5,
                        (client.height - Client::topbar - Client::footer) * 0.5 + Client::topbar};
        double total = 0.0;
        double border = 0.0;
        double draws = 0.0;
        for (int frame = 0; frame < framesPerLevel; ++frame) {
            const Uint64 start = SDL_GetPerformanceCounter();
            if (zoomBenchmark) {
                client.zoom(frame % 2 == 0 ? 1.15 : 0.8695652173913044, client.mouse);
            } else {
                client.camera.x += 8.0;
                client.camera.y += 3.0;
            }
            client.updateHover();
            client.render(renderer);
            SDL_RenderPresent(renderer);
            if (frame >= warmFrames) {
                total += milliseconds(start);
                border += client.borderMilliseconds;
                draws += static_cast<double>(client.borderDrawCalls);
            }
        }
        std::cout << (zoomBenchmark ? "ZOOM at " : "PAN zoom ") << level << ": " << total / measuredFrames
                  << " ms/frame; border " << border / measuredFrames << " ms; " << draws / measuredFrames
                  << " border draws/frame\n"
                  << std::flush;
        SDL_Log("Bare frame at zoom %g: %g ms/frame", level,
                bareFrameMilliseconds(renderer, client.width, client.height));
        SDL_Log("Still frame at zoom %g: %g ms/frame", level, stillFrameMilliseconds(client, renderer));
    }
}

}  // namespace kelmar
