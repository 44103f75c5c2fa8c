// An opaque mesh on an opaque atlas is copied instead of blended, with the same pixels.
#include "BitmapTexture.h"
#include "SdlHarness.h"
#include "TempFolder.h"
#include "TerrainIcons.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelmar {
namespace {

using test::SdlHarness;

// A busy opaque atlas, so that every texel differs from its neighbours.
SurfacePtr atlasSurface()
{
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        throw std::runtime_error(SDL_GetError());
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 v = static_cast<Uint32>(x * 2654435761u ^ y * 40503u);
            static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = 0xFF000000u | (v & 0xFFFFFFu);
        }
    return surface;
}

TerrainArt loadedArt(SDL_Renderer* renderer, const SurfacePtr& surface)
{
    const test::TempFolder folder;
    if (SDL_SaveBMP(surface.get(), (folder.path() / "terrain-icons-v4.bmp").string().c_str()) != 0)
        throw std::runtime_error(SDL_GetError());
    TerrainArt art;
    art.load(renderer, folder.path());
    return art;
}

TEST(TerrainArt, KnowsWhetherEveryTexelIsOpaque)
{
    const SdlHarness h(64, 64);
    const SurfacePtr surface = atlasSurface();
    EXPECT_TRUE(loadedArt(h.renderer(), surface).opaque());
    static_cast<Uint32*>(surface->pixels)[700 * surface->pitch / 4 + 1000] &= 0xFEFFFFFFu;
    EXPECT_FALSE(loadedArt(h.renderer(), surface).opaque());
}

TEST(TerrainIcons, OpaqueMeshOnAnOpaqueAtlasLooksTheSameCopied)
{
    const SdlHarness h(320, 240);
    const TerrainArt art = loadedArt(h.renderer(), atlasSurface());
    ASSERT_TRUE(art.opaque());
    const auto drawn = [&](bool opaque, int hexes) {
        // A background of many colours under the mesh.
        for (int y = 0; y < h.height(); y += 8)
            for (int x = 0; x < h.width(); x += 8) {
                SDL_SetRenderDrawColor(h.renderer(), static_cast<Uint8>(x), static_cast<Uint8>(y),
                                       static_cast<Uint8>(x ^ y), 255);
                const SDL_Rect cell{x, y, 8, 8};
                SDL_RenderFillRect(h.renderer(), &cell);
            }
        TerrainIcons icons(art.get(), opaque);
        for (int i = 0; i < hexes; ++i) {
            const Terrain terrain = static_cast<Terrain>(i % 11);
            const Point centre{17.3 + (i % 8) * 37.61, 21.7 + (i / 8) * 41.13};
            icons.add(terrain, centre, 23.0 + i % 7 * 3.37, static_cast<std::uint32_t>(i * 2654435761u));
        }
        icons.draw(h.renderer());
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(art.get(), &mode);
        EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
        return h.read();
    };
    const auto blended = drawn(false, 40);
    EXPECT_EQ(drawn(true, 40), blended);
    const auto background = drawn(true, 0);
    int covered = 0;
    for (std::size_t i = 0; i < blended.size(); ++i)
        covered += blended[i] != background[i];
    EXPECT_GT(covered, 10000);
}

}  // namespace
}  // namespace kelmar
