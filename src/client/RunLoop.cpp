#include "RunLoop.h"
#include "OutputFile.h"

#include <cstdio>
#include <limits>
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
    // The file is closed here, not by SDL, so that a failure to write its last bytes is seen.
    FilePtr file = createOutputFile(path);
    const bool saved = file && SDL_SaveBMP_RW(surface.get(), SDL_RWFromFP(file.get(), SDL_FALSE), 1) == 0;
    if (!saved || std::fclose(file.release()) != 0)
        throw std::runtime_error("Bildschirmfoto kann nicht gespeichert werden: " + path);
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

void RunLoop::finishSelfCheck()
{
    check_.verify(client_, renderer_);
    if (!cityFocus_.empty())
        client_.focusCity(cityFocus_);
    if (unitFocus_ != 0)
        client_.selectUnit(unitFocus_, true);
    if (!countryFocus_.empty())
        client_.focusCountry(countryFocus_);
    client_.render(renderer_);
    if (!imagePath_.empty())
        screenshot(renderer_, client_.width, client_.height, imagePath_);
    const int width = client_.map.width();
    const int height = client_.map.height();
    std::printf("PASS SDL: Hover, Auswahl, Zoomanker, Drag; Karte %dx%d\n", width, height);
    std::fflush(stdout);
    if (!tour) {
        client_.running = false;
        return;
    }
    SDL_Log("Test mode: SDL-Pruefungen bestanden (Hover, Auswahl, Zoomanker, Drag), Karte %dx%d", width, height);
    tourStop_ = 0;
    tourStep();
    tourStart_ = SDL_GetTicks();
}

void RunLoop::advanceTour()
{
    // Converted only within range: a speed near zero would hold beyond any 32-bit time.
    const double ms = tourHoldMs / tourSpeed;
    constexpr auto longest = std::numeric_limits<std::uint32_t>::max();
    const std::uint32_t hold = ms >= 0.0 && ms < longest ? static_cast<std::uint32_t>(ms) : longest;
    if (SDL_GetTicks() - tourStart_ < hold)
        return;
    if (++tourStop_ >= tourStops) {
        SDL_Log("Test mode: passed");
        client_.running = false;
        return;
    }
    tourStep();
    tourStart_ = SDL_GetTicks();
}

void RunLoop::tourStep()
{
    std::string label;
    // A map that has no place for a stop shows the whole of itself there instead.
    const auto wholeMap = [&](const char* missing) {
        client_.fit();
        label = std::string("ganze Weltkarte (keine ") + missing + ")";
    };
    switch (tourStop_) {
    case 0:
        client_.fit();
        label = "ganze Weltkarte";
        break;
    case 1:
        if (!client_.map.isWorld()) {
            wholeMap("Geokoordinaten");
            break;
        }
        client_.focusGeography({12.0, 50.0}, 0.5);
        label = "Europa";
        break;
    case 2: {
        if (client_.countryGrid.empty()) {
            wholeMap("Laender");
            break;
        }
        client_.focusCountry("AUT");
        const auto& entries = client_.countries.entries;
        if (!client_.selectedCountry || entries[*client_.selectedCountry].id != "AUT")
            throw std::runtime_error("Tour: Oesterreich nicht ausgewaehlt");
        label = "Oesterreich";
        break;
    }
    case 3:
        if (!client_.map.isWorld()) {
            wholeMap("Staedte");
            break;
        }
        client_.focusCity("Wien");
        if (!client_.selectedCity)
            throw std::runtime_error("Tour: Wien nicht ausgewaehlt");
        label = "Wien";
        break;
    case 4:
        if (!client_.map.isWorld()) {
            wholeMap("Geokoordinaten");
            break;
        }
        client_.focusGeography({7.6, 47.6}, 18.0);
        label = "Oberrhein bei Basel, Detailzoom";
        break;
    case 5:
        if (client_.army.units().empty()) {
            wholeMap("Einheiten");
        } else {
            const int first = client_.army.units().front().id;
            client_.selectUnit(first, true);
            if (client_.selectedUnit != first)
                throw std::runtime_error("Tour: Einheit nicht ausgewaehlt");
            label = "erste Einheit";
        }
        break;
    default: break;
    }
    SDL_Log("Test mode: Tour %d/%d: %s", tourStop_ + 1, tourStops, label.c_str());
}

void RunLoop::tick()
{
    try {
        if (smoke_ && frame_ == 3) {
            if (client_.map.isWorld())
                client_.focusGeography({0.0, 0.0}, 4.0);
            check_.queueInput(client_);
        }
        deliverEvents();
        client_.render(renderer_);
        if (!smoke_ && !imagePath_.empty() && frame_ == 3) {
            screenshot(renderer_, client_.width, client_.height, imagePath_);
            client_.running = false;
        }
        if (smoke_ && frame_ == 5)
            finishSelfCheck();
        else if (tour && tourStop_ >= 0)
            advanceTour();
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
