// The flag list reader on arbitrary bytes, next to a fixed atlas of one row of flags.

#include "CountryFlags.h"
#include "FuzzSupport.h"

#include <fstream>
#include <memory>

namespace {

using namespace kelmar;

// A data folder with an atlas of 16 flags and a renderer that draws into memory.
struct Setting {
    std::filesystem::path folder;
    SDL_Surface* canvas = nullptr;
    SDL_Renderer* renderer = nullptr;

    Setting()
    {
        char name[] = "/tmp/kelmar-flags-fuzz-XXXXXX";
        if (!mkdtemp(name)) {
            std::perror("mkdtemp");
            std::abort();
        }
        folder = name;
        const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> atlas(
            SDL_CreateRGBSurfaceWithFormat(0, 512, 24, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
        canvas = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
        if (!atlas || !renderer || SDL_SaveBMP(atlas.get(), (folder / "flags.bmp").c_str()) != 0) {
            std::fprintf(stderr, "%s\n", SDL_GetError());
            std::abort();
        }
    }

    ~Setting()
    {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(canvas);
        std::filesystem::remove_all(folder);
    }
};

const Setting& setting()
{
    static const Setting value;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Setting& s = setting();
    std::ofstream(s.folder / "flags.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fuzz::loadOrRefuse([&] {
        CountryFlags flags;
        flags.load(s.renderer, s.folder);
        fuzz::require(flags.texture != nullptr, "no atlas texture");
        fuzz::require(!flags.ids.empty() && flags.ids.size() <= CountryFlags::perRow, "ids for one row");
        for (const std::string& id : flags.ids)
            flags.draw(s.renderer, id, 8, 8);
    });
    return 0;
}
