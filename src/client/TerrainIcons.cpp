#include "TerrainIcons.h"

#include "BitmapTexture.h"
#include "RenderTarget.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kelmar {

namespace {

constexpr int atlasWidth = TerrainArt::atlasWidth;
constexpr int atlasHeight = TerrainArt::atlasHeight;
constexpr int secondForestCell = 11;

Point mean(const std::array<Point, 6>& points)
{
    Point c{0.0, 0.0};
    for (const Point& p : points) {
        c.x += p.x / 6.0;
        c.y += p.y / 6.0;
    }
    return c;
}

// The pixels of a surface as 0xAARRGGBB values, row after row.
std::vector<std::uint32_t> argbPixels(SDL_Surface& surface)
{
    const SurfacePtr argb(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb)
        throw std::runtime_error(SDL_GetError());
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        pixels.insert(pixels.end(), row, row + argb->w);
    }
    return pixels;
}

constexpr int positiveShift = TerrainIcons::positiveShift;

int drawShifted(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                const std::vector<int>& indices)
{
    const SavedRendererState saved(renderer);
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_Rect clip{0, 0, viewport.w, viewport.h};
    if (SDL_RenderIsClipEnabled(renderer))
        SDL_RenderGetClipRect(renderer, &clip);
    const SDL_Rect shiftedViewport{viewport.x - positiveShift, viewport.y - positiveShift,
                                   viewport.w + positiveShift, viewport.h + positiveShift};
    const SDL_Rect shiftedClip{clip.x + positiveShift, clip.y + positiveShift, clip.w, clip.h};
    if (SDL_RenderSetViewport(renderer, &shiftedViewport) != 0 || SDL_RenderSetClipRect(renderer, &shiftedClip) != 0)
        return -1;
    return SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                              static_cast<int>(indices.size()));
}

}  // namespace

int terrainAtlasCell(Terrain terrain, std::uint32_t variation)
{
    if (terrain == Terrain::Forest && variation % 3u == 1u)
        return secondForestCell;
    return static_cast<int>(terrain);
}

void TerrainArt::load(SDL_Renderer* renderer, const std::filesystem::path& data)
{
    const std::filesystem::path path = data / "terrain-icons-v4.bmp";
    texture_ = loadAlphaTexture(renderer, path, atlasWidth, atlasHeight,
                                "Ungueltiger Gelaendeatlas oder fehlende Transparenz");
    texels_ = argbPixels(*loadBitmap(path));
    opaque_ = std::all_of(texels_.begin(), texels_.end(), [](std::uint32_t p) { return p >> 24 == 0xFFu; });
}

void TerrainIcons::addVertex(Point position, Point cell, Terrain terrain, int atlasCell,
                             std::uint32_t variation, Uint8 alpha)
{
    if (terrain == Terrain::Hills || terrain == Terrain::Farmland)
        cell = terrainVariantUV(cell, variation, terrain == Terrain::Farmland);
    SDL_Vertex vertex;
    vertex.position = origin_.place(position);
    vertex.color = {255, 255, 255, alpha};
    translucent_ = translucent_ || alpha < 255;
    vertex.tex_coord = {static_cast<float>((atlasCell % 4 + cell.x) * 0.25),
                        static_cast<float>((atlasCell / 4 + cell.y) / 3.0)};
    vertices_.push_back(vertex);
}

void TerrainIcons::add(Terrain terrain, Point center, double size, std::uint32_t variation)
{
    std::array<Point, 6> shape = corners({0, 0});
    for (Point& p : shape)
        p = {center.x + p.x * size * 0.5, center.y + p.y * size * 0.5};
    addTile(terrain, shape, variation);
}

void TerrainIcons::addTile(Terrain terrain, const std::array<Point, 6>& corners, std::uint32_t variation)
{
    const int cell = terrainAtlasCell(terrain, variation);
    const std::array<Point, 7> uv = terrainTextureUV(corners);
    const int base = static_cast<int>(vertices_.size());
    addVertex(mean(corners), uv[0], terrain, cell, variation);
    for (int i = 0; i < 6; ++i)
        addVertex(corners[i], uv[i + 1], terrain, cell, variation);
    for (int i = 0; i < 6; ++i)
        indices_.insert(indices_.end(), {base, base + 1 + i, base + 1 + (i + 1) % 6});
}

void TerrainIcons::addTerrainArea(Terrain terrain, const std::array<Point, 6>& corners,
                                  const std::vector<Point>& polygon, std::uint32_t variation)
{
    if (polygon.size() < 3)
        return;
    // The whole hexagon's frame, so that all pieces of one field share one texture.
    const TerrainTextureFrame frame = terrainTextureFrame(corners);
    const int cell = terrainAtlasCell(terrain, variation);
    const int base = static_cast<int>(vertices_.size());
    for (const Point& p : polygon)
        addVertex(p, frame.uv(p), terrain, cell, variation);
    for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i)
        indices_.insert(indices_.end(), {base, base + i, base + i + 1});
}

void TerrainIcons::addTransition(Terrain donor, const std::array<Point, 6>& receiving,
                                 const std::array<Point, 6>& donating, int edge, std::uint32_t variation,
                                 bool earlierAtStart, bool earlierAtEnd)
{
    const int cell = terrainAtlasCell(donor, variation);
    const TerrainTextureFrame frame = terrainTextureFrame(donating);
    const Point centre = mean(receiving);
    const Point a = receiving[edge];
    const Point b = receiving[(edge + 1) % 6];
    const auto inset = [&](double f, Point x) { return Point{x.x + (centre.x - x.x) * f, x.y + (centre.y - x.y) * f}; };
    for (int s = 0; s < 4; ++s) {
        const double t0 = s * 0.25;
        const double t1 = (s + 1) * 0.25;
        const Point p{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
        const Point q{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
        // Where an earlier strip of this hexagon already covers the corner, start fainter.
        const int opacityP = earlierAtStart && s == 0 ? 85 : 128;
        const int opacityQ = earlierAtEnd && s == 3 ? 85 : 128;
        for (int k = 0; k < 2; ++k) {
            const int base = static_cast<int>(vertices_.size());
            const Point points[4] = {inset(k * 0.12, p), inset(k * 0.12, q), inset((k + 1) * 0.12, q),
                                     inset((k + 1) * 0.12, p)};
            const int alphas[4] = {k == 0 ? opacityP : opacityP >> 2, k == 0 ? opacityQ : opacityQ >> 2,
                                   k == 0 ? opacityQ >> 2 : 0, k == 0 ? opacityP >> 2 : 0};
            for (int v = 0; v < 4; ++v)
                addVertex(points[v], frame.uv(points[v]), donor, cell, variation,
                          static_cast<Uint8>(alphas[v]));
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

void TerrainIcons::shiftedVertices(std::vector<SDL_Vertex>& vertices) const
{
    // The whole pixel moves exactly; the fraction, which SDL drops, stays short of the next.
    const auto shifted = [](float at) {
        const double pixel = std::floor(at);
        return static_cast<float>(pixel + positiveShift + std::min(at - pixel, 0.99));
    };
    vertices.assign(vertices_.begin(), vertices_.end());
    for (SDL_Vertex& v : vertices)
        v.position = {shifted(v.position.x), shifted(v.position.y)};
}

void TerrainIcons::reuseMemoryOf(TerrainIcons&& spent)
{
    vertices_ = std::move(spent.vertices_);
    indices_ = std::move(spent.indices_);
    vertices_.clear();
    indices_.clear();
}

void TerrainIcons::draw(SDL_Renderer* renderer) const
{
    if (vertices_.empty())
        return;
    // Blending an opaque texel over anything gives the texel itself, so an opaque mesh on an
    // opaque atlas is copied: the same pixels, and the software renderer copies far faster.
    const bool copy = copies();
    if (copy && SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE) != 0)
        throw std::runtime_error(SDL_GetError());
    std::vector<SDL_Vertex> vertices;
    shiftedVertices(vertices);
    const int drawn = drawShifted(renderer, texture_, vertices, indices_);
    if (copy && SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND) != 0)
        throw std::runtime_error(SDL_GetError());
    if (drawn != 0)
        throw std::runtime_error(SDL_GetError());
}

}  // namespace kelmar
