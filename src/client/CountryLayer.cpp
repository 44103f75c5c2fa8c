#include "Client.h"

#include <cmath>

namespace kelmar {

namespace {

constexpr std::size_t borderPiecePoints = 512;
// Strokes reach a little past the viewport, so that their caps enter it whole.
constexpr double viewMargin = 8.0;

}  // namespace

const std::vector<std::vector<Point>>& Client::linesOf(std::uint32_t country) const
{
    if (countryLinesGeneration != mapGeneration) {
        countryLines.clear();
        countryLinesGeneration = mapGeneration;
    }
    auto found = countryLines.find(country);
    if (found == countryLines.end())
        found = countryLines.emplace(country, countryGrid.outlineLines(map, country, borderPiecePoints)).first;
    return found->second;
}

bool Client::countryGeometry(const LayerView& view) const
{
    countryVertices.clear();
    countryIndices.clear();
    const std::optional<std::uint32_t> active = activeCountry();
    if (!map.isWorld() || !active || countryGrid.empty())
        return false;
    const bool dashed = countries.entries.at(*active).status == "disputed";
    const Camera& camera = view.camera;
    // Lines are thinned over the whole view, so that a part of it gets the points of the whole.
    const SDL_Rect whole = LayerView{camera, view.origin, viewport()}.localArea();
    const Point lo = camera.toWorld({whole.x - viewMargin, whole.y - viewMargin});
    const Point hi = camera.toWorld({whole.x + whole.w + viewMargin, whole.y + whole.h + viewMargin});
    const double period = map.period();

    // The kept screen points of all lines one after the other; ends[i] closes line i.
    std::vector<Point> points;
    std::vector<std::size_t> ends;
    for (const std::vector<Point>& line : linesOf(*active)) {
        if (line.empty())
            continue;
        Point minimum = line.front();
        Point maximum = line.front();
        for (const Point& p : line) {
            minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y)};
            maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y)};
        }
        if (lo.y > maximum.y || minimum.y > hi.y)
            continue;
        const auto firstCopy = static_cast<int>(std::floor((lo.x - maximum.x) / period));
        const auto lastCopy = static_cast<int>(std::ceil((hi.x - minimum.x) / period));
        for (int k = firstCopy; k <= lastCopy; ++k) {
            const double shift = k * period;
            if (lo.x > shift + maximum.x || shift + minimum.x > hi.x)
                continue;
            const std::size_t begin = points.size();
            for (std::size_t i = 0; i < line.size(); ++i) {
                const Point p = camera.toScreen({line[i].x + shift, line[i].y});
                const bool near = points.size() > begin && std::abs(p.x - points.back().x) < 1.0 &&
                                  std::abs(p.y - points.back().y) < 1.0;
                if (!near || i + 1 == line.size())
                    points.push_back(p);
            }
            if (points.size() - begin >= 2)
                ends.push_back(points.size());
            else
                points.resize(begin);
        }
    }

    // Strokes that cannot reach the area are left out.
    const SDL_Rect area = view.localArea();
    const auto reaches = [&](Point a, Point b) {
        return std::max(a.x, b.x) >= area.x - viewMargin && std::min(a.x, b.x) <= area.x + area.w + viewMargin &&
               std::max(a.y, b.y) >= area.y - viewMargin && std::min(a.y, b.y) <= area.y + area.h + viewMargin;
    };
    for (const bool casing : {true, false}) {
        std::size_t begin = 0;
        for (const std::size_t end : ends) {
            for (std::size_t i = begin + 1; i < end; ++i)
                if (reaches(points[i - 1], points[i]))
                    countryBorder(view, points[i - 1], points[i], casing, dashed, true, true);
            begin = end;
        }
    }
    return !countryVertices.empty();
}

void Client::renderCountryGeometry(SDL_Renderer* renderer, const LayerView& view) const
{
    if (!countryGeometry(view))
        return;
    ++borderDrawCalls;
    checkSdl(SDL_RenderGeometry(renderer, nullptr, countryVertices.data(), static_cast<int>(countryVertices.size()),
                                countryIndices.data(), static_cast<int>(countryIndices.size())));
}

void Client::prepareBorder(SDL_Renderer* renderer) const
{
    const SDL_Rect view = viewport();
    if (!map.isWorld() || !activeCountry() || SDL_RectEmpty(&view) || !SDL_RenderTargetSupported(renderer) ||
        !countryCache.redrawsWhole(layerKey(renderer, activeCountry()), camera, view))
        return;
    const LayerView layer = anchoredView(camera, view);
    borderJob.start(layer, wholeTileCorner(layer), [this, layer](TriangleCanvas& canvas) {
        if (!countryGeometry(layer))
            return false;
        canvas.fill(countryVertices, countryIndices);
        canvas.rasterise();
        return true;
    });
}

void Client::renderCountry(SDL_Renderer* renderer, const SDL_Rect* part) const
{
    if (!part)
        borderDrawCalls = 0;
    if (!map.isWorld() || !activeCountry())
        return;
    if (!SDL_RenderTargetSupported(renderer)) {
        renderCountryGeometry(renderer, straightLayerView());
        return;
    }
    // The picture is cleared where the strokes go, so the canvas can write them in.
    const auto draw = [&](const LayerView& layer, TileCover& cover) {
        TriangleCanvas* canvas = borderJob.take(layer, cover.gridCorner());
        if (canvas ? !borderJob.drawn() : !countryGeometry(layer))
            return;
        ++borderDrawCalls;
        if (!canvas) {
            canvas = &layerCanvas;
            canvas->begin(layer.area, cover.gridCorner());
            canvas->fill(countryVertices, countryIndices);
        }
        canvas->finish(renderer, &cover);
    };
    const LayerCache::Key key = layerKey(renderer, activeCountry());
    const LayerCache::State state = part ? countryCache.showPart(renderer, key, camera, viewport(), *part, draw)
                                         : countryCache.update(renderer, key, camera, viewport(), draw);
    switch (state) {
    case LayerCache::State::noTexture:
    case LayerCache::State::noTarget:
        // The cache cannot be had or drawn into; the border still can. What the picture holds
        // now matches no view, so the next frame must draw it anew.
        countryCache.forget();
        borderJob.settle();
        renderCountryGeometry(renderer, straightLayerView());
        return;
    case LayerCache::State::ready:
        break;
    }
    if (part)
        return;
    // The rest of the picture is transparent: copying it would leave the frame as it is.
    countryCache.show(renderer);
}

}  // namespace kelmar
