#include "RunLoop.h"

#include <memory>
#include <stdexcept>

namespace kelmar {

void screenshot(SDL_Renderer* renderer, int width, int height, const std::string& path)
{
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    if (!surface)
        throw std::runtime_error(SDL_GetError());
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0)
        throw std::runtime_error(SDL_GetError());
    if (SDL_SaveBMP_RW(surface.get(), SDL_RWFromFile(path.c_str(), "wb"), 1) != 0)
        throw std::runtime_error(SDL_GetError());
}

RunLoop::RunLoop(Client& client, SDL_Renderer* renderer, bool smoke, std::string imagePath,
                 std::string cityFocus, int unitFocus, std::string countryFocus)
    : client_(client), renderer_(renderer), smoke_(smoke), imagePath_(std::move(imagePath)),
      cityFocus_(std::move(cityFocus)), countryFocus_(std::move(countryFocus)), unitFocus_(unitFocus)
{
}

// A burst of mouse motion reaches the client as one event: the last position and the sum of
// the relative motion, with the first event's button state.
void RunLoop::deliverEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_MOUSEMOTION) {
            SDL_Event next;
            while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                   next.type == SDL_MOUSEMOTION) {
                SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
                e.motion.x = next.motion.x;
                e.motion.y = next.motion.y;
                e.motion.xrel += next.motion.xrel;
                e.motion.yrel += next.motion.yrel;
            }
        }
        client_.event(e);
    }
}

void RunLoop::tick()
{
    try {
        if (smoke_ && frame_ == 3) {
            if (client_.map.isWorld())
                client_.focusGeography({0.0, 0.0}, 4.0);
            initialScale_ = client_.camera.scale;
        }
        deliverEvents();
        client_.render(renderer_);
        if (!smoke_ && !imagePath_.empty() && frame_ == 3) {
            screenshot(renderer_, client_.width, client_.height, imagePath_);
            client_.running = false;
        }
        if (smoke_ && frame_ == 5) {
            client_.render(renderer_);
            if (!imagePath_.empty())
                screenshot(renderer_, client_.width, client_.height, imagePath_);
            client_.running = false;
        }
        SDL_RenderPresent(renderer_);
        ++frame_;
    } catch (const std::exception& e) {
        error_ = e.what();
        exitCode_ = 1;
        client_.running = false;
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "kelmar: %s", e.what());
    }
}

}  // namespace kelmar
