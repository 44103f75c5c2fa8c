#pragma once

#include "Client.h"
#include "SelfCheck.h"

#include <SDL.h>

#include <cstdint>
#include <string>

namespace kelmar {

// Drives the frames of an interactive run: events, drawing, presenting, and the one-shot
// screenshot; an error inside a tick ends the run with exit code 1.
class RunLoop {
public:
    RunLoop(Client& client, SDL_Renderer* renderer, bool smoke, std::string imagePath,
            std::string cityFocus, int unitFocus, std::string countryFocus);

    void tick();
    // Shows the current stop of the demonstration tour; throws when a stop misses its view.
    void tourStep();

    int exitCode() const { return exitCode_; }
    const std::string& error() const { return error_; }
    int frame() const { return frame_; }

    static constexpr int tourStops = 6;
    static constexpr std::uint32_t tourHoldMs = 2500;
    // The tour speeds that make sense: a hold of 250 s down to one frame.
    static constexpr double minTourSpeed = 0.01;
    static constexpr double maxTourSpeed = 10000.0;

    bool tour = false;
    double tourSpeed = 1.0;

private:
    void deliverEvents();
    void finishSelfCheck();
    void advanceTour();

    Client& client_;
    SDL_Renderer* renderer_;
    bool smoke_;
    std::string imagePath_;
    std::string cityFocus_;
    std::string countryFocus_;
    std::string error_;
    int unitFocus_;
    int frame_ = 0;
    int exitCode_ = 0;
    int tourStop_ = -1;
    std::uint32_t tourStart_ = 0;
    SelfCheck check_;
};

// Saves the renderer's current target as a 32-bit BMP file; a file that cannot be written
// throws a German message naming it.
void screenshot(SDL_Renderer* renderer, int width, int height, const std::string& path);

}  // namespace kelmar
