/*
 * Paints five ground tiles by evaluating periodic noise at each texel's tile coordinates. Meadow,
 * desert and ice complete a height field before they colour anything, because lighting and shadows
 * are computed from the whole field; farmland and town ground are coloured without relief. Noise
 * periods and wave counts must stay whole numbers, or the tile's opposite edges would no longer
 * meet.
 */
#include "Noise.h"
#include "Relief.h"
#include "TerrainTextures.h"
#include "Texels.h"

#include <cmath>

namespace kelmar::art {

Image paintMeadow()
{
    Image image(cellSize, cellSize);
    // Gentle undulation so open ground is not flat paint.
    Field h = sampleField([](float u, float v) { return fbm(u, v, 3, 4, 11u) * 10.0f; });
    forEachTexel([&](int x, int y, float u, float v) {
        // fbm is about -1 to 1, so halving and shifting it gives a mix factor of about 0 to 1; mix
        // clamps the rest.
        Color c = mix(rgb(92, 118, 66), rgb(134, 154, 92), 0.5f + 0.5f * fbm(u, v, 6, 3, 12u));
        c = mix(c, rgb(166, 162, 98), smoothstep(0.3f, 0.8f, fbm(u, v, 5, 3, 13u)) * 0.5f);
        // Darker clumps of tall grass, blades combed by the wind.
        float clumps = smoothstep(0.15f, 0.6f, fbm(u, v, 16, 2, 14u));
        // 64 cells across and 96 down make each grain half again as wide as it is tall.
        c = brightened(c, 1.0f - 0.14f * clumps + 0.06f * noise(u, v, 64, 96, 15u));
        image.at(x, y) = brightened(c, 0.75f + 0.25f * lightAt(h, x, y));
    });
    return image;
}

Image paintFarmland()
{
    static constexpr Color crops[] = {rgb(122, 92, 60), rgb(196, 170, 92), rgb(128, 150, 76),
                                      rgb(176, 160, 86), rgb(150, 112, 72), rgb(208, 188, 110)};
    Image image(cellSize, cellSize);
    forEachTexel([&](int x, int y, float u, float v) {
        // Three by three blocks with slightly crooked boundaries, off the
        // cell's middle so that a hexagon shows no centred cross.
        float bu = u + 0.1f + 0.014f * noise(u, v, 4, 31u);
        float bv = v + 0.25f + 0.014f * noise(u, v, 4, 32u);
        // The offsets push bu and bv past 1, and the remainder folds them back: bu = 1.05 gives 3,
        // then 0, the same block as at the left edge.
        int blockX = static_cast<int>(std::floor(bu * 3.0f)) % 3;
        int blockY = static_cast<int>(std::floor(bv * 3.0f)) % 3;
        std::uint32_t block = static_cast<std::uint32_t>(blockX + 3 * blockY);
        bool across = hash(block, 8u, 33u) % 2u != 0u;
        float along = across ? bv : bu;
        // Twelve strips per tile make about four per block, and the hashed shift keeps strips of
        // neighbouring blocks from lining up.
        float strips = along * 12.0f + 0.8f * unit(hash(block, 7u, 33u));
        // Folding to 0 to 11 lets a strip continue past the tile's edge: number 13 becomes 1 and
        // so gets the same crop.
        int index = (static_cast<int>(std::floor(strips)) % 12 + 12) % 12;
        std::uint32_t strip = hash(block, static_cast<std::uint32_t>(index), 34u);
        Color c = crops[strip % 6u];
        // 72 whole waves per tile give six furrows per strip. They follow the same axis as the
        // strips but not the crooked boundaries.
        float furrow = std::sin(6.2831853f * 72.0f * (across ? v : u));
        // Entries 0 and 4 of crops are the brown soils, which get the deeper furrows.
        bool ploughed = strip % 6u == 0u || strip % 6u == 4u;
        c = brightened(c, 1.0f + (ploughed ? 0.12f : 0.05f) * furrow +
                              0.06f * fbm(u, v, 8, 2, 35u));
        // A pale track between strips, a hedge between blocks.
        float toStrip = std::abs(fraction(strips) - 0.5f) * 2.0f;
        // toStrip is 0 in the middle of a strip and 1 at its border, so the track begins in the
        // outer 5% on either side.
        c = mix(c, rgb(190, 178, 130), smoothstep(0.9f, 0.97f, toStrip) * 0.6f);
        // Distance to the nearest block boundary in block widths: bu * 3 = 1.1 gives 0.1.
        float toBlock = std::min(std::abs(fraction(bu * 3.0f + 0.5f) - 0.5f),
                                 std::abs(fraction(bv * 3.0f + 0.5f) - 0.5f));
        // The edges are reversed so that the result falls with distance: full up to 0.012, gone
        // from 0.033.
        float hedge = smoothstep(0.033f, 0.012f, toBlock);
        float bushy = 0.5f + 0.5f * noise(u, v, 48, 36u);
        c = mix(c, brightened(rgb(70, 92, 50), 0.8f + 0.4f * bushy), hedge * 0.95f);
        image.at(x, y) = c;
    });
    return image;
}

Image paintDesert()
{
    Image image(cellSize, cellSize);
    Field h(cellSize, cellSize);
    forEachTexel([&](int x, int y, float u, float v) {
        // Whole numbers of dunes across the tile keep the crests continuous.
        float phase = 3.0f * u + 1.0f * v + 0.35f * fbm(u, v, 2, 3, 41u);
        // s runs from 0 to 1 over each dune. Both branches below give 1 at 0.75, and the ends give
        // 0, so neighbouring dunes join without a step.
        float s = fraction(phase);
        // A long windward slope up to a sharp crest, a short steep lee.
        float dune = s < 0.75f ? std::pow(s / 0.75f, 1.4f) : smoothstep(1.0f, 0.75f, s);
        float ripple = std::sin(6.2831853f * (26.0f * u + 9.0f * v) + 3.0f * noise(u, v, 6, 42u));
        h.at(x, y) = dune * (26.0f + 8.0f * noise(u, v, 3, 43u)) + ripple * 0.35f;
    });
    forEachTexel([&](int x, int y, float u, float v) {
        Color c = mix(rgb(212, 184, 130), rgb(194, 164, 114), 0.5f + 0.5f * fbm(u, v, 5, 3, 44u));
        float gravel = smoothstep(0.35f, 0.8f, fbm(u, v, 6, 3, 45u));
        c = mix(c, rgb(176, 146, 108), gravel * 0.6f);
        float light = lightAt(h, x, y);
        c = brightened(c, 0.7f + 0.3f * light);
        // The shadow tint comes after the lighting, so it is not darkened by it, and it replaces
        // at most 30% of the colour.
        c = mix(c, rgb(176, 134, 100), shadowAt(h, x, y, 20) * 0.3f);
        image.at(x, y) = c;
    });
    return image;
}

Image paintIce()
{
    Image image(cellSize, cellSize);
    Field h(cellSize, cellSize);
    forEachTexel([&](int x, int y, float u, float v) {
        // Drifts combed by the wind into long ridges.
        float drift = std::sin(6.2831853f * (4.0f * u + 2.0f * v) + 2.5f * fbm(u, v, 3, 3, 56u));
        // Squaring turns both halves of a sine wave into ridges, so four waves across the tile
        // make eight.
        h.at(x, y) = 9.0f * drift * drift + 5.0f * fbm(u, v, 4, 3, 51u);
    });
    forEachTexel([&](int x, int y, float u, float v) {
        Color c = mix(rgb(238, 244, 248), rgb(206, 222, 232), 0.5f + 0.5f * fbm(u, v, 6, 3, 52u));
        c = brightened(c, 1.0f + 0.03f * noise(u, v, 4, 48, 53u));
        // Pressure cracks here and there, not a paved net.
        CellSample floe = cells(u + 0.03f * noise(u, v, 6, 54u), v, 4, 55u);
        // The two distances are equal on the border between cells, so the crack is strongest there
        // and ends at a difference of 0.035. The second factor erases it where the noise is below
        // -0.1.
        float crack = smoothstep(0.035f, 0.0f, floe.second - floe.nearest) *
                      smoothstep(-0.1f, 0.3f, noise(u, v, 5, 57u));
        c = mix(c, rgb(120, 156, 180), crack * 0.85f);
        c = brightened(c, 0.8f + 0.2f * lightAt(h, x, y));
        c = mix(c, rgb(150, 180, 210), shadowAt(h, x, y, 16) * 0.5f);
        image.at(x, y) = c;
    });
    return image;
}

Image paintTownGround()
{
    Image image(cellSize, cellSize);
    forEachTexel([&](int x, int y, float u, float v) {
        CellSample block = cells(u, v, 6, 61u);
        // The id is the same throughout a cell, so each block gets one even shade from 0.85 to
        // 1.15.
        Color c = brightened(rgb(150, 140, 120), 0.85f + 0.3f * unit(block.id));
        float street = smoothstep(0.08f, 0.04f, block.second - block.nearest);
        image.at(x, y) = mix(c, rgb(176, 170, 156), street);
    });
    return image;
}

}  // namespace kelmar::art
