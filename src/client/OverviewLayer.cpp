#include "Client.h"
#include "HexRowEnds.h"
#include "Palette.h"
#include "Primitives.h"
#include "RenderTarget.h"
#include "RiverGeometry.h"
#include "RiverRaster.h"
#include "TerrainDisplay.h"
#include "VectorClones.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace kelmar {

namespace {

constexpr std::uint32_t noField = 0xFF131F22u;
constexpr int miniWidth = 242;
constexpr int miniHeight = 121;

std::uint32_t pixelOf(SDL_Color c)
{
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// worldToHexOfColumn for the points of one world height: the parts of the height worked out
// once, and the choice of the coordinate to rebuild made without branches, which a row of
// pixels in fields of their own would mispredict at random.
class HexRow {
public:
    explicit HexRow(double y)
        : third_(y / 3.0), r_(0.6666666666666666 * y), rr_(roundHalfAway(r_)), dr_(std::abs(rr_ - r_))
    {
    }

    // Whether hexOfSmall holds hex for the columns between lowest and highest: all its parts
    // lie well within the range of int.
    bool small(double lowest, double highest) const
    {
        constexpr double bound = 536870912.0;
        return std::abs(lowest) < bound && std::abs(highest) < bound && std::abs(third_) < bound &&
               std::abs(r_) < bound;
    }

    // hex with the rounding done as ints, which several vector lanes take at once.
    Hex hexOfSmall(double columnPart) const
    {
        return rounded(columnPart, [](double v) { return roundToInt(v); });
    }

    Hex hex(double columnPart) const
    {
        return rounded(columnPart, [](double v) { return roundHalfAway(v); });
    }

private:
    template <typename Round>
    Hex rounded(double columnPart, Round round) const
    {
        const double q = columnPart - third_;
        const double s = -q - r_;
        const auto rq = round(q);
        const auto rs = round(s);
        const double dq = std::abs(rq - q);
        const double ds = std::abs(rs - s);
        const auto iq = static_cast<std::int32_t>(rq);
        const auto ir = static_cast<std::int32_t>(rr_);
        const auto is = static_cast<std::int32_t>(rs);
        const bool fixQ = (dq > dr_) & (dq > ds);
        const bool fixR = !fixQ & (dr_ > ds);
        return {fixQ ? -ir - is : iq, fixR ? -iq - is : ir};
    }

    double third_;
    double r_;
    double rr_;
    double dr_;
};

// HexRow::hexOfSmall of count columns into hexes, a row at a time.
KELMAR_VECTOR_CLONES
void hexesOfRow(const HexRow& row, const double* columns, int count, Hex* hexes)
{
    for (int i = 0; i < count; ++i)
        hexes[i] = row.hexOfSmall(columns[i]);
}

// Room for the lookups of a row worked out together: the hexes of both grids, then their terrains.
struct RowLookups {
    std::vector<Hex> hexes;
    std::vector<std::uint8_t> terrains;

    void fit(std::size_t count)
    {
        if (hexes.size() < 2 * count) {
            hexes.resize(2 * count);
            terrains.resize(2 * count);
        }
    }
};

// What every row of one raster shares: the hex lookups' parts that depend on the column alone,
// for both cameras, and the pixel of every terrain value.
struct RasterTables {
    std::vector<double> mainColumns;
    std::vector<double> gameColumns;
    std::array<std::uint32_t, 16> colours{};

    RasterTables(const Camera& camera, const Camera& game, int width)
    {
        mainColumns.reserve(static_cast<std::size_t>(width));
        gameColumns.reserve(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) {
            mainColumns.push_back(hexColumnPart(camera.toWorld({x + 0.5, 0.0}).x));
            gameColumns.push_back(hexColumnPart(game.toWorld({x + 0.5, 0.0}).x));
        }
        for (std::size_t t = 0; t < colours.size(); ++t)
            colours[t] = pixelOf(color(Client::displayedTerrain(static_cast<Terrain>(t))));
    }

    std::uint32_t colour(Terrain t) const { return colours[static_cast<std::size_t>(t) % colours.size()]; }
};

// Base land terrain of water game fields, computed once per field per raster.
class LandTerrainCache {
public:
    explicit LandTerrainCache(const Map& grid) : grid_(grid) {}

    Terrain of(Hex field)
    {
        const std::uint64_t key = static_cast<std::uint64_t>(field.r) * grid_.width() + grid_.column(field);
        if (const Terrain* known = cache_.find(key))
            return *known;
        const Terrain land = fieldLandTerrain(grid_, field);
        cache_.insert(key, land);
        return land;
    }

private:
    const Map& grid_;
    FlatHashMap<Terrain> cache_;
};

// The plain world raster of a view: terrain by pixel centre, the world map's water over the game
// grid's land; with reuse, the pixels a whole-pixel shift keeps in view come from old.
struct OverviewRaster {
    const Map& map;
    const Map& grid;
    Camera camera;
    Camera game;
    const RasterTables& tables;
    int width;
    int shiftX;
    int shiftY;
    bool reuse;
    const std::vector<std::uint32_t>& old;

    void drawRows(int first, int end, std::vector<std::uint32_t>& pixels) const
    {
        LandTerrainCache land(grid);
        RowLookups lookups;
        const int w = width;
        const int height = static_cast<int>(pixels.size()) / w;
        HexRowBands mainBands(camera, Client::topbar, w);
        HexRowBands gameBands(game, Client::topbar, w);
        for (int y = first; y < end; ++y) {
            std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * w;
            const bool rowKept = reuse && y - shiftY >= 0 && y - shiftY < height;
            // A row whose every pixel lies in the fields of the pixel above it is that row again.
            if (!rowKept && y > first && rowsRepeat() && mainBands.repeats(y) && gameBands.repeats(y)) {
                std::copy_n(row - w, w, row);
                continue;
            }
            // The old row's pixels that stay in view: columns keptBegin .. keptEnd.
            const int keptBegin = rowKept ? std::max(0, shiftX) : w;
            const int keptEnd = rowKept ? std::min(w, w + shiftX) : w;
            int x = 0;
            while (x < w) {
                if (x >= keptBegin && x < keptEnd) {
                    std::copy(old.begin() + static_cast<std::ptrdiff_t>(y - shiftY) * w + (x - shiftX),
                              old.begin() + static_cast<std::ptrdiff_t>(y - shiftY) * w + (keptEnd - shiftX),
                              row + x);
                    x = keptEnd;
                    continue;
                }
                const int stop = x < keptBegin ? keptBegin : w;
                drawSpan(x, y, stop, row + x, land, lookups);
                x = stop;
            }
        }
    }

    // Draws rows first .. end of area (raster pixels) afresh into pixels, which hold the area
    // alone; with gapsOnly only the pixels that are still 0, which no raster pixel is.
    void drawArea(const SDL_Rect& area, int first, int end, std::vector<std::uint32_t>& pixels, bool gapsOnly) const
    {
        LandTerrainCache land(grid);
        RowLookups lookups;
        const int right = area.x + area.w;
        for (int row = first; row < end; ++row) {
            std::uint32_t* line = pixels.data() + static_cast<std::size_t>(row) * area.w;
            const auto at = [&](int x) { return line + (x - area.x); };
            for (int x = area.x; x < right;) {
                int stop = right;
                if (gapsOnly) {
                    while (x < right && *at(x) != 0)
                        ++x;
                    stop = x;
                    while (stop < right && *at(stop) == 0)
                        ++stop;
                }
                drawSpan(x, area.y + row, stop, at(x), land, lookups);
                x = stop;
            }
        }
    }

    // Zoomed in far enough for a field to span many pixels, the pixels up to where a row leaves
    // a field's hexagon are its own without being looked up; closer, looking every pixel up in
    // vector lanes is faster.
    bool stretches() const { return camera.scale >= 12.0; }
    // Zoomed in far enough for a field to be several pixels tall, rows repeat.
    bool rowsRepeat() const { return camera.scale >= 2.0; }

    // The pixels x .. stop of row y, each the colour of the fields its centre lies in, with the
    // row's parts of the hex lookups worked out once.
    void drawSpan(int x, int y, int stop, std::uint32_t* at, LandTerrainCache& land, RowLookups& lookups) const
    {
        if (stretches())
            drawStretches(x, y, stop, at, land);
        else
            drawPixels(x, y, stop, at, land, lookups);
    }

    // Every pixel takes a lookup in both grids, and those of the row are worked out together
    // first: the hexes, in vector lanes where the row's parts are small enough, then the terrains.
    // What is left has no branch at every field's edge, which would mispredict at random.
    void drawPixels(int x, int y, int stop, std::uint32_t* at, LandTerrainCache& land, RowLookups& lookups) const
    {
        if (stop <= x)
            return;
        const double screenY = y + Client::topbar + 0.5;
        const HexRow mainRow(camera.toWorld({0.0, screenY}).y);
        const HexRow gameRow(game.toWorld({0.0, screenY}).y);
        const double* mainColumns = tables.mainColumns.data() + x;
        const double* gameColumns = tables.gameColumns.data() + x;
        const int count = stop - x;
        const auto n = static_cast<std::size_t>(count);
        lookups.fit(n);
        Hex* mainHexes = lookups.hexes.data();
        Hex* gameHexes = mainHexes + n;
        if (mainRow.small(mainColumns[0], mainColumns[n - 1]) && gameRow.small(gameColumns[0], gameColumns[n - 1])) {
            hexesOfRow(mainRow, mainColumns, count, mainHexes);
            hexesOfRow(gameRow, gameColumns, count, gameHexes);
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                mainHexes[i] = mainRow.hex(mainColumns[i]);
                gameHexes[i] = gameRow.hex(gameColumns[i]);
            }
        }
        std::uint8_t* mainTerrains = lookups.terrains.data();
        std::uint8_t* gameTerrains = mainTerrains + n;
        map.terrainsOf(mainHexes, count, mainTerrains);
        grid.terrainsOf(gameHexes, count, gameTerrains);
        constexpr auto water = static_cast<std::uint8_t>(Terrain::Water);
        for (std::size_t i = 0; i < n; ++i, ++at) {
            const std::uint8_t mainTerrain = mainTerrains[i];
            const std::uint8_t fieldTerrain = gameTerrains[i];
            if (mainTerrain == Map::offMap)
                *at = noField;
            else if (mainTerrain == water || fieldTerrain == Map::offMap)
                *at = tables.colour(static_cast<Terrain>(mainTerrain));
            else if (fieldTerrain == water)
                *at = tables.colour(land.of(*grid.canonical(gameHexes[i])));
            else
                *at = tables.colour(static_cast<Terrain>(fieldTerrain));
        }
    }

    // The same by runs: the pixels up to where the row leaves the world map's hexagon or the
    // game field's are one colour, filled at once. Every pixel before a run's end lies in the
    // run's fields, so the pixels are those of the pixel loop.
    void drawStretches(int x, int y, int stop, std::uint32_t* at, LandTerrainCache& land) const
    {
        const double screenY = y + Client::topbar + 0.5;
        const HexRow mainRow(camera.toWorld({0.0, screenY}).y);
        const HexRow gameRow(game.toWorld({0.0, screenY}).y);
        std::optional<Hex> stored;
        Terrain mainTerrain = Terrain::Water;
        bool onField = false;
        Terrain fieldTerrain = Terrain::Water;
        const HexRowEnds mainEnds(camera, y, Client::topbar, stop);
        const HexRowEnds gameEnds(game, y, Client::topbar, stop);
        int mainEnd = x;
        int gameEnd = x;
        std::uint32_t* const first = at - x;
        while (x < stop) {
            if (x >= mainEnd) {
                const Hex visible = mainRow.hex(tables.mainColumns[static_cast<std::size_t>(x)]);
                mainEnd = mainEnds.end(visible, x);
                stored = map.canonical(visible);
                if (stored)
                    mainTerrain = map.at(*stored).terrain;
            }
            std::uint32_t colour = noField;
            int end = mainEnd;
            if (stored && mainTerrain == Terrain::Water) {
                colour = tables.colour(Terrain::Water);
            } else if (stored) {
                if (x >= gameEnd) {
                    const Hex g = gameRow.hex(tables.gameColumns[static_cast<std::size_t>(x)]);
                    gameEnd = gameEnds.end(g, x);
                    lookUpField(g, onField, fieldTerrain, land);
                }
                colour = tables.colour(onField ? fieldTerrain : mainTerrain);
                end = std::min(mainEnd, gameEnd);
            }
            std::fill(first + x, first + end, colour);
            x = end;
        }
    }

    void lookUpField(Hex g, bool& onField, Terrain& fieldTerrain, LandTerrainCache& land) const
    {
        const std::optional<Hex> field = grid.canonical(g);
        onField = field.has_value();
        if (field) {
            fieldTerrain = grid.at(*field).terrain;
            if (fieldTerrain == Terrain::Water)
                fieldTerrain = land.of(*field);
        }
    }
};

// Calls put(x, y) for every pixel of the line from (x0, y0) to (x1, y1), ends included.
// Copies the pixels of an old raster of the same size that stay in view after a shift.
void copyShifted(const std::vector<std::uint32_t>& old, int w, int h, int shiftX, int shiftY,
                 std::vector<std::uint32_t>& pixels)
{
    const int left = std::max(0, shiftX);
    const int right = std::min(w, w + shiftX);
    for (int y = std::max(0, shiftY); y < std::min(h, h + shiftY); ++y)
        std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(y - shiftY) * w + (left - shiftX), right - left,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y) * w + left);
}

// The strips of a raster that a shift brings into view.
std::vector<SDL_Rect> exposedStrips(int w, int h, int shiftX, int shiftY)
{
    std::vector<SDL_Rect> strips;
    if (shiftX != 0)
        strips.push_back({shiftX > 0 ? 0 : w + shiftX, 0, std::abs(shiftX), h});
    if (shiftY != 0)
        strips.push_back({0, shiftY > 0 ? 0 : h + shiftY, w, std::abs(shiftY)});
    return strips;
}

}  // namespace

const WorldRivers& Client::worldRivers() const
{
    if (!worldRiverIndex || worldRiverIndex->sides.size() != map.rivers().size())
        worldRiverIndex.emplace(WorldRivers{riverSides(map), RiverRows(map)});
    return *worldRiverIndex;
}

WorldOverview Client::miniGeometry() const
{
    WorldOverview mini;
    if (map.isWorld()) {
        mini.period = map.period();
        mini.height = map.worldExtent().y;
    }
    mini.area = {static_cast<double>(width - 256), 125.0, static_cast<double>(miniWidth),
                 static_cast<double>(miniHeight)};
    return mini;
}

void Client::renderOverview(SDL_Renderer* renderer, bool includeRivers) const
{
    // A view wider or taller than a texture gets the raster of the part that one can hold.
    const SDL_Rect v = textureArea(renderer, viewport());
    const int w = v.w;
    const int h = v.h;
    if (w == 0)
        return;
    const bool upToDate = fitOverviewTexture(renderer, w, h) && overviewShown && includeRivers == overviewRivers &&
                          mapGeneration == overviewGeneration && camera == overviewCamera;

    if (!upToDate) {
        // A pan by whole pixels keeps the pixels that stay in view.
        const double dx = camera.x - overviewCamera.x;
        const double dy = camera.y - overviewCamera.y;
        const bool reuse = overviewPixels.size() == static_cast<std::size_t>(w) * h &&
                           mapGeneration == overviewGeneration && includeRivers == overviewRivers &&
                           camera.scale == overviewCamera.scale &&
                           camera.horizontalScale == overviewCamera.horizontalScale &&
                           camera.verticalScale == overviewCamera.verticalScale && std::abs(dx) < w &&
                           std::abs(dy) < h && dx == std::floor(dx) && dy == std::floor(dy);
        const RasterTables tables(camera, gameCamera(), w);
        const OverviewRaster raster{map,
                                    gameMap(),
                                    camera,
                                    gameCamera(),
                                    tables,
                                    w,
                                    reuse ? static_cast<int>(dx) : 0,
                                    reuse ? static_cast<int>(dy) : 0,
                                    reuse,
                                    overviewPixels};
        const int shiftX = raster.shiftX;
        const int shiftY = raster.shiftY;
        const WorldRivers* rivers = includeRivers ? &worldRivers() : nullptr;
        const auto drawRivers = [&](const SDL_Rect& part, std::vector<std::uint32_t>& pixels) {
            // A pixel more all round takes in every side that rounds into the part, so it gets
            // the same pixels as a raster drawn afresh.
            const Point lo = camera.toWorld({part.x - 1.0, topbar + part.y - 1.0});
            const Point hi = camera.toWorld({part.x + part.w + 1.0, topbar + part.y + part.h + 1.0});
            rasterRivers(map, *rivers, lo, hi, camera, {v, part, pixels});
        };
        // Rows are independent, so bands of them are drawn side by side into the spare buffer. A
        // side touches only the rows of the band it is drawn for, so a raster drawn afresh gets
        // its rivers band by band too, while the band's rows are at hand.
        const bool freshRivers = includeRivers && !reuse;
        overviewSpare.resize(static_cast<std::size_t>(w) * h);
        if (freshRivers)
            overviewRiverPixels.resize(overviewSpare.size());
        forRowBands(
            h,
            [&](int first, int end) {
                raster.drawRows(first, end, overviewSpare);
                if (!freshRivers)
                    return;
                std::copy(overviewSpare.begin() + static_cast<std::ptrdiff_t>(first) * w,
                          overviewSpare.begin() + static_cast<std::ptrdiff_t>(end) * w,
                          overviewRiverPixels.begin() + static_cast<std::ptrdiff_t>(first) * w);
                drawRivers({0, first, w, end - first}, overviewRiverPixels);
            },
            rasterThreads);
        overviewPixels.swap(overviewSpare);
        // Under the terrain picture the raster goes without rivers; their raster is not needed then.
        if (!includeRivers)
            overviewRiverPixels = {};
        // The plain raster stays free of rivers, so that a pan can reuse it; the river raster kept
        // beside it is shifted the same way and gets rivers only in the strips that came into view.
        if (includeRivers && reuse) {
            std::vector<std::uint32_t>& withRivers = overviewSpare;
            withRivers.resize(overviewPixels.size());
            copyShifted(overviewRiverPixels, w, h, shiftX, shiftY, withRivers);
            for (const SDL_Rect& strip : exposedStrips(w, h, shiftX, shiftY)) {
                // The strips start from the plain raster.
                for (int y = strip.y; y < strip.y + strip.h; ++y)
                    std::copy_n(overviewPixels.begin() + static_cast<std::ptrdiff_t>(y) * w + strip.x, strip.w,
                                withRivers.begin() + static_cast<std::ptrdiff_t>(y) * w + strip.x);
                drawRivers(strip, withRivers);
            }
            overviewRiverPixels.swap(withRivers);
        }
        const std::vector<std::uint32_t>& shown = includeRivers ? overviewRiverPixels : overviewPixels;
        if (SDL_UpdateTexture(overviewTexture.get(), nullptr, shown.data(), 4 * w) != 0)
            throw std::runtime_error(SDL_GetError());
        overviewCamera = camera;
        overviewGeneration = mapGeneration;
        overviewRivers = includeRivers;
        overviewShown = true;
    }
    if (SDL_RenderCopy(renderer, overviewTexture.get(), nullptr, &v) != 0)
        throw std::runtime_error(SDL_GetError());
}

bool Client::fitOverviewTexture(SDL_Renderer* renderer, int w, int h) const
{
    if (overviewTexture && overviewWidth == w && overviewHeight == h)
        return true;
    // The raster is opaque: copied, not blended, it gives the same pixels.
    overviewTexture.reset(SDL_CreateTexture(renderer, opaqueFormat(renderer), SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!overviewTexture || SDL_SetTextureBlendMode(overviewTexture.get(), SDL_BLENDMODE_NONE) != 0)
        throw std::runtime_error(SDL_GetError());
    overviewWidth = w;
    overviewHeight = h;
    // Buffers of another size give their memory back.
    overviewPixels = {};
    overviewRiverPixels = {};
    overviewSpare = {};
    overviewShown = false;
    return false;
}

namespace {

// Whether the renderer draws into its target unscaled, at its origin, clipped to exactly rect:
// then a triangle it would draw covers the pixels of rect a copy in the target's pixels covers.
bool drawsStraightInto(SDL_Renderer* renderer, const SDL_Rect& rect)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name) != "software")
        return false;
    SDL_Rect viewport;
    SDL_Rect clip;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderGetClipRect(renderer, &clip);
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    return viewport.x == 0 && viewport.y == 0 && scaleX == 1.0f && scaleY == 1.0f &&
           SDL_RenderIsClipEnabled(renderer) && SDL_RectEquals(&clip, &rect);
}

// The target texture the renderer draws straight into at rect, when a copy of the raster's texture
// into it at rect leaves the raster's pixels, opaque 0xFFRRGGBB values, as they are: a target of
// the texture's own format, or of ARGB8888, holding all of rect. Then the pixels go into it at
// once, one copy fewer.
SDL_Texture* pixelTarget(SDL_Renderer* renderer, const SDL_Rect& rect, SDL_Texture* raster)
{
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    Uint32 format = 0;
    Uint32 rasterFormat = 0;
    int w = 0;
    int h = 0;
    if (!target || SDL_QueryTexture(target, &format, nullptr, &w, &h) != 0 ||
        SDL_QueryTexture(raster, &rasterFormat, nullptr, nullptr, nullptr) != 0)
        return nullptr;
    const bool keeps = format == rasterFormat || format == SDL_PIXELFORMAT_ARGB8888;
    const bool inside = rect.x >= 0 && rect.y >= 0 && rect.x + rect.w <= w && rect.y + rect.h <= h;
    return keeps && inside ? target : nullptr;
}

}  // namespace

bool Client::renderOverviewArea(SDL_Renderer* renderer, const SDL_Rect& area, const TerrainIcons* mesh,
                                bool rivers) const
{
    const SDL_Rect v = textureArea(renderer, viewport());
    SDL_Rect part;
    if (v.w == 0 || !SDL_IntersectRect(&area, &v, &part))
        return false;
    fitOverviewTexture(renderer, v.w, v.h);
    const RasterTables tables(camera, gameCamera(), v.w);
    const OverviewRaster raster{map, gameMap(), camera, gameCamera(), tables, v.w, 0, 0, false, overviewPixels};
    const SDL_Rect inRaster{part.x - v.x, part.y - v.y, part.w, part.h};
    const TexelImage atlas = terrainArt.texels();
    const bool straight = drawsStraightInto(renderer, part);
    const bool copying = mesh && copyFieldsIntoRaster && mesh->copies() && atlas.texels &&
                         SDL_RectEquals(&part, &area) && straight;
    std::vector<SDL_Vertex>& vertices = overviewVertices;
    if (copying)
        mesh->shiftedVertices(vertices);
    const std::optional<std::vector<std::size_t>> drawn =
        copying ? rendererTriangles(vertices, mesh->indices(), atlas) : std::nullopt;
    const SDL_Rect shifted{part.x + TerrainIcons::positiveShift, part.y + TerrainIcons::positiveShift, part.w, part.h};
    const std::optional<TriangleRows> triangles =
        drawn ? std::optional<TriangleRows>(std::in_place, vertices, mesh->indices(), *drawn, shifted) : std::nullopt;
    overviewSpare.resize(static_cast<std::size_t>(part.w) * part.h);
    // Threads pay off for a large area only, as when the whole view is drawn.
    const unsigned threads = part.w * part.h >= v.w * v.h / 4 ? rasterThreads : 1;
    forRowBands(
        part.h,
        [&](int first, int end) {
            // The fields cover nearly all of the area: the raster is drawn only where they leave
            // a gap, which gives the pixels of drawing it first and the fields over it.
            if (triangles) {
                std::fill(overviewSpare.begin() + static_cast<std::ptrdiff_t>(first) * part.w,
                          overviewSpare.begin() + static_cast<std::ptrdiff_t>(end) * part.w, 0u);
                copyTriangles(vertices, mesh->indices(), *triangles, atlas, shifted, first, end, overviewSpare);
            }
            raster.drawArea(inRaster, first, end, overviewSpare, triangles.has_value());
        },
        threads);
    if (rivers) {
        // A pixel more all round takes in every side that rounds into the area, as for the whole raster.
        const Point lo = camera.toWorld({part.x - 1.0, part.y - 1.0});
        const Point hi = camera.toWorld({part.x + part.w + 1.0, part.y + part.h + 1.0});
        const SDL_Rect clip{0, 0, part.w, part.h};
        rasterRivers(map, worldRivers(), lo, hi, camera, {part, clip, overviewSpare});
    }
    if (SDL_Texture* target = straight ? pixelTarget(renderer, part, overviewTexture.get()) : nullptr) {
        // What SDL still holds back for the target, the clear before all, lands below the pixels.
        if (SDL_RenderFlush(renderer) != 0 || SDL_UpdateTexture(target, &part, overviewSpare.data(), 4 * part.w) != 0)
            throw std::runtime_error(SDL_GetError());
        return triangles.has_value();
    }
    if (SDL_UpdateTexture(overviewTexture.get(), &inRaster, overviewSpare.data(), 4 * part.w) != 0)
        throw std::runtime_error(SDL_GetError());
    // The texture now holds pieces of other views, so the next raster is drawn whole.
    overviewShown = false;
    if (SDL_RenderCopy(renderer, overviewTexture.get(), &inRaster, &part) != 0)
        throw std::runtime_error(SDL_GetError());
    return triangles.has_value();
}

void Client::renderMini(SDL_Renderer* renderer) const
{
    if (!map.isWorld())
        return;
    const WorldOverview mini = miniGeometry();
    const SDL_Rect box{width - 256, 125, miniWidth, miniHeight};
    if (!miniTexture) {
        TexturePtr texture(
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, miniWidth, miniHeight));
        if (!texture)
            throw std::runtime_error(SDL_GetError());
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(miniWidth) * miniHeight);
        const Map& grid = gameMap();
        LandTerrainCache land(grid);
        for (int y = 0; y < miniHeight; ++y)
            for (int x = 0; x < miniWidth; ++x) {
                const Point p = mini.toWorld({box.x + x + 0.5, box.y + y + 0.5});
                const std::optional<Hex> h = map.canonical(worldToHex(p));
                const std::optional<Hex> field = grid.canonical(worldToHex(grid.gridPoint(p)));
                std::uint32_t colour = noField;
                if (h && field)
                    colour = pixelOf(map.at(*h).terrain == Terrain::Water ? color(Terrain::Water)
                                                                          : color(land.of(*field)));
                pixels[static_cast<std::size_t>(y) * miniWidth + x] = colour;
            }
        const auto project = [&](Point w) {
            return Point{w.x / mini.period * box.w + box.x, (1.0 + w.y) / mini.height * box.h + box.y};
        };
        const SDL_Rect clip{0, 0, box.w, box.h};
        rasterProjectedRivers(map, worldRivers(), {0.0, -1.0}, {map.period(), map.worldExtent().y - 1.0}, project,
                              {box, clip, pixels});
        if (SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), 4 * miniWidth) != 0)
            throw std::runtime_error(SDL_GetError());
        miniTexture = std::move(texture);
    }
    SDL_RenderCopy(renderer, miniTexture.get(), nullptr, &box);

    const Point lo = camera.toWorld({0.0, static_cast<double>(topbar)});
    const Point hi = camera.toWorld({static_cast<double>(width - sidebar), static_cast<double>(height - footer)});
    SDL_SetRenderDrawColor(renderer, gold.r, gold.g, gold.b, gold.a);
    for (const MiniRect& r : mini.viewport(lo, hi)) {
        const SDL_Rect outlineRect{static_cast<int>(r.x), static_cast<int>(r.y),
                                   std::max(static_cast<int>(std::ceil(r.w)), 2),
                                   std::max(static_cast<int>(std::ceil(r.h)), 2)};
        SDL_RenderDrawRect(renderer, &outlineRect);
    }
    for (const Unit& unit : army.units()) {
        const Point m = mini.toMini(gameMap().sourcePoint(hexToWorld(unit.position)));
        const SDL_Color c = selectedUnit == unit.id ? gold : sideColour(unit.side);
        rect(renderer, {static_cast<int>(m.x) - 1, static_cast<int>(m.y) - 1, 3, 3}, c);
    }
}

}  // namespace kelmar
