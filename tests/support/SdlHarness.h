#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kelmar::test {

// A real window and software renderer on the offscreen video driver, drawing into a target
// texture whose pixels are read back.
class SdlHarness {
public:
    explicit SdlHarness(int width = 1280, int height = 850) : width_(width), height_(height)
    {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_setenv("SDL_RENDER_DRIVER", "software", 0);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(SDL_GetError());
        window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        if (window_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (renderer_)
            target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                                        height);
        if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0)
            throw std::runtime_error(SDL_GetError());
    }

    ~SdlHarness()
    {
        SDL_DestroyTexture(target_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    SdlHarness(const SdlHarness&) = delete;
    SdlHarness& operator=(const SdlHarness&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

    void clear(SDL_Color c = {0, 0, 0, 255}) const
    {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer_);
    }

    // The whole target as 0xAARRGGBB values, row by row.
    std::vector<std::uint32_t> read() const
    {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width_) * height_);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width_ * 4) != 0)
            throw std::runtime_error(SDL_GetError());
        return pixels;
    }

    std::uint32_t pixel(const std::vector<std::uint32_t>& pixels, int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * width_ + x];
    }

    static std::uint32_t argb(SDL_Color c)
    {
        return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    }

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
};

}  // namespace kelmar::test
