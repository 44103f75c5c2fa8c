#pragma once

#include "LayerView.h"
#include "Map.h"
#include "TerrainTexture.h"
#include "Texture.h"
#include "TriangleCopy.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace kelmar {

// Owns the terrain atlas texture: 4 x 3 cells of 256 pixels, one per terrain and a second forest.
class TerrainArt {
public:
    void load(SDL_Renderer* renderer, const std::filesystem::path& data);
    SDL_Texture* get() const { return texture_.get(); }
    // Every texel fully opaque.
    bool opaque() const { return opaque_; }
    // The texels of the texture, for copying its triangles without the renderer.
    TexelImage texels() const { return {texels_.data(), texels_.empty() ? 0 : atlasWidth, atlasHeight}; }

    static constexpr int atlasWidth = 1024;
    static constexpr int atlasHeight = 768;

private:
    TexturePtr texture_;
    bool opaque_ = false;
    std::vector<std::uint32_t> texels_;
};

// A triangle mesh on the atlas, gathered during a frame and drawn with one call.
class TerrainIcons {
public:
    // opaqueTexture: every texel of the texture is fully opaque. Positions land in the window at
    // origin.
    explicit TerrainIcons(SDL_Texture* texture, bool opaqueTexture = false, PixelOrigin origin = {})
        : texture_(texture), opaqueTexture_(opaqueTexture), origin_(origin)
    {
    }

    void add(Terrain terrain, Point center, double size, std::uint32_t variation);
    void addTile(Terrain terrain, const std::array<Point, 6>& corners, std::uint32_t variation);
    void addTerrainArea(Terrain terrain, const std::array<Point, 6>& corners, const std::vector<Point>& polygon,
                        std::uint32_t variation);
    void addTransition(Terrain donor, const std::array<Point, 6>& receiving, const std::array<Point, 6>& donating,
                       int edge, std::uint32_t variation, bool earlierAtStart, bool earlierAtEnd);
    void draw(SDL_Renderer* renderer) const;
    // Whether the mesh is drawn as a plain copy of opaque texels.
    bool copies() const { return opaqueTexture_ && !translucent_; }

    // SDL's software renderer cuts a position to its pixel towards zero, so a corner left of or
    // above the target lands a pixel further right or down than one inside it would, and the
    // texture of its triangles moves with it. The mesh is handed to it this far right and down,
    // with the viewport moved back as far, so that every corner is cut down alike.
    static constexpr int positiveShift = 4096;
    // The vertices as the renderer is handed them, into vertices.
    void shiftedVertices(std::vector<SDL_Vertex>& vertices) const;
    // Builds into the memory of a mesh no longer needed, so that a mesh of like size takes no new
    // memory.
    void reuseMemoryOf(TerrainIcons&& spent);

    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    void addVertex(Point position, Point cell, Terrain terrain, int atlasCell, std::uint32_t variation,
                   Uint8 alpha = 255);

    SDL_Texture* texture_;
    bool opaqueTexture_;
    PixelOrigin origin_;
    bool translucent_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// Atlas cell of a terrain; a third of the forests use the second forest texture.
int terrainAtlasCell(Terrain terrain, std::uint32_t variation);

}  // namespace kelmar
