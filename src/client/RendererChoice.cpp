#include "RendererChoice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace kelmar {

namespace {

constexpr unsigned glRenderer = 0x1F01;
using GetString = const unsigned char* (*)(unsigned);

std::string lower(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

}  // namespace

bool openGlInSoftware(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).substr(0, 6) != "opengl")
        return false;
    // SDL's OpenGL renderers leave their context current on the calling thread.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(glRenderer) : nullptr;
    if (name == nullptr)
        return false;
    const std::string driver = lower(reinterpret_cast<const char*>(name));
    constexpr std::array<std::string_view, 4> rasterisers = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};
    return std::any_of(rasterisers.begin(), rasterisers.end(),
                       [&](std::string_view r) { return driver.find(r) != std::string::npos; });
}

bool renderDriverChosen()
{
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver != nullptr && *driver != '\0';
}

}  // namespace kelmar
