#include "TerrainAtlas.h"

#include "TerrainTextures.h"
#include "Tone.h"

namespace kelmar::art {

namespace {

struct CellArt {
    Image (*paint)();
    Color mapColor;  // the flat colour the map shows for this terrain when zoomed out
};

constexpr CellArt cellArt[] = {
    {paintMeadow, rgb(111, 133, 91)},          {paintBroadleafForest, rgb(50, 88, 70)},
    {paintHills, rgb(153, 141, 102)},          {paintMountains, rgb(120, 130, 134)},
    {paintTownGround, rgb(145, 139, 121)},     {paintWater, rgb(56, 108, 139)},
    {paintFarmland, rgb(173, 164, 101)},       {paintWetland, rgb(74, 118, 113)},
    {paintDesert, rgb(200, 175, 124)},         {paintIce, rgb(205, 222, 225)},
    {paintScrub, rgb(134, 143, 99)},           {paintConiferForest, rgb(50, 88, 70)},
};

}  // namespace

Image paintTerrainAtlas()
{
    Image atlas(4 * cellSize, 3 * cellSize);
    for (int c = 0; c < 12; ++c) {
        Image cell = cellArt[c].paint();
        matchMean(cell, cellArt[c].mapColor);
        paste(atlas, cell, c % 4 * cellSize, c / 4 * cellSize);
    }
    return atlas;
}

}  // namespace kelmar::art
