#pragma once

#include "LayerView.h"
#include "RenderTarget.h"
#include "TileCover.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kelmar {

// The window-sized picture of one cached map layer and the view it shows. On a pan by whole
// pixels the picture is moved and only the strips that came into view are drawn; the layer
// draws anchored (LayerView), so that the moved picture is the one a full redraw would give.
class LayerCache {
public:
    // What the picture depends on besides the camera.
    struct Key {
        SDL_Renderer* renderer = nullptr;
        int width = 0;
        int height = 0;
        std::uint32_t generation = 0;
        // For example the country whose border the picture shows.
        std::optional<std::uint32_t> subject;

        friend bool operator==(const Key&, const Key&) = default;
    };

    enum class State {
        ready,
        // No picture could be made: draw straight into the frame.
        noTexture,
        // The renderer refused the picture as its target; SDL's error says why.
        noTarget,
    };

    // clear fills what the layer leaves undrawn. A sparse layer adds what it draws to the cover,
    // and only those tiles are moved and shown; the others cover the whole view.
    LayerCache(SDL_Color clear, bool sparse) : clear_(clear), sparse_(sparse) {}

    // Brings the picture to the camera and key, drawing through draw(const LayerView&, TileCover&)
    // with the renderer clipped to the view's area.
    template <typename Draw>
    State update(SDL_Renderer* renderer, const Key& key, const Camera& camera, const SDL_Rect& viewport, Draw&& draw);

    // Draws part of the view at the camera into the spare and shows it there on the frame, for a
    // frame whose other parts are kept elsewhere; the picture keeps the view it shows, for a later
    // update to move.
    template <typename Draw>
    State showPart(SDL_Renderer* renderer, const Key& key, const Camera& camera, const SDL_Rect& viewport,
                   const SDL_Rect& part, Draw&& draw);

    // Whether the next update for the key and camera draws the whole picture anew, rather than
    // keeping it or moving it.
    bool redrawsWhole(const Key& key, const Camera& camera, const SDL_Rect& viewport) const;
    // Copies the picture onto the frame (the caller's clip applies).
    void show(SDL_Renderer* renderer) const;
    // The next update draws the whole picture anew.
    void forget() { current_ = false; }
    // Gives the picture's memory back while the layer is not shown.
    void release()
    {
        picture_.reset();
        spare_.reset();
        spareRects_.reset();
        current_ = false;
    }
    SDL_Texture* texture() const { return picture_.get(); }
    // The parts of the picture that are copied into the frame.
    const std::vector<SDL_Rect>& shown() const { return rects_; }

private:
    // Whether the picture is one for the key's renderer and size.
    bool fits(const Key& key) const;
    // Makes the picture for the key; false when the renderer cannot.
    bool fit(SDL_Renderer* renderer, const Key& key);
    // Makes the spare of the picture's size; false when the renderer cannot.
    bool fitSpare(SDL_Renderer* renderer);
    // The old picture moved by shift into the spare, which becomes the picture; false when the
    // spare cannot be had or drawn into.
    bool move(SDL_Renderer* renderer, SDL_Point shift, const SDL_Rect& viewport);
    // Clears rect, or the whole picture, and draws the layer into rect; false when the picture
    // cannot be the target.
    // clean: outside the tiles shown the picture holds the clear colour alone, so that clearing
    // those tiles clears it whole.
    template <typename Draw>
    bool redraw(SDL_Renderer* renderer, const Camera& camera, const SDL_Rect& rect, bool whole, bool clean,
                TileCover& cover, Draw& draw);
    // Opaque layers cover the frame below them; a plain copy gives the same pixels as a blend.
    SDL_BlendMode showMode() const { return clear_.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; }
    Uint32 pictureFormat(SDL_Renderer* renderer) const
    {
        return clear_.a == 255 ? opaqueFormat(renderer) : Uint32{SDL_PIXELFORMAT_ARGB8888};
    }

    SDL_Color clear_;
    bool sparse_;
    // Whether outside the tiles shown the picture holds the clear colour alone, as after a sparse
    // layer was drawn into it.
    bool clean_ = false;
    TexturePtr picture_;
    TexturePtr spare_;
    // The tiles the spare showed when it was the picture; unknown for a new spare.
    std::optional<std::vector<SDL_Rect>> spareRects_;
    bool current_ = false;
    Key key_;
    Camera camera_;
    std::optional<TileCover> cover_;
    std::vector<SDL_Rect> rects_;
};

// The pan that takes one camera to another by whole pixels within the viewport; none when it
// zooms, moves by a fraction of a pixel or by the whole view.
std::optional<SDL_Point> wholePixelShift(const Camera& from, const Camera& to, const SDL_Rect& viewport);

// The parts of the viewport that a picture moved by shift leaves empty, not overlapping.
std::vector<SDL_Rect> exposedStrips(const SDL_Rect& viewport, SDL_Point shift);

template <typename Draw>
bool LayerCache::redraw(SDL_Renderer* renderer, const Camera& camera, const SDL_Rect& rect, bool whole, bool clean,
                        TileCover& cover, Draw& draw)
{
    const SavedRendererState saved(renderer);
    if (targetWhole(renderer, picture_.get()) != 0)
        return false;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, clear_.r, clear_.g, clear_.b, clear_.a);
    // A clear ignores the clip.
    if (whole && clean)
        SDL_RenderFillRects(renderer, rects_.data(), static_cast<int>(rects_.size()));
    else if (whole)
        SDL_RenderClear(renderer);
    else
        SDL_RenderFillRect(renderer, &rect);
    SDL_RenderSetClipRect(renderer, &rect);
    draw(anchoredView(camera, rect), cover);
    return true;
}

template <typename Draw>
LayerCache::State LayerCache::update(SDL_Renderer* renderer, const Key& key, const Camera& camera,
                                     const SDL_Rect& viewport, Draw&& draw)
{
    if (!fit(renderer, key))
        return State::noTexture;
    if (current_ && key == key_ && camera == camera_)
        return State::ready;
    const std::optional<SDL_Point> shift =
        current_ && key == key_ ? wholePixelShift(camera_, camera, viewport) : std::nullopt;
    const bool moved = shift && cover_ && move(renderer, *shift, viewport);
    current_ = false;
    const bool clean = clean_;
    clean_ = false;
    const PixelOrigin anchor = anchoredView(camera, viewport).origin;
    TileCover cover = moved ? cover_->moved(shift->x, shift->y) : TileCover(key.width, key.height, anchor.x, anchor.y);
    const std::vector<SDL_Rect> strips = moved ? exposedStrips(viewport, *shift) : std::vector<SDL_Rect>{viewport};
    for (const SDL_Rect& strip : strips)
        if (!redraw(renderer, camera, strip, !moved, clean, cover, draw))
            return State::noTarget;
    rects_ = sparse_ ? cover.rects() : std::vector<SDL_Rect>{{0, 0, key.width, key.height}};
    clean_ = sparse_;
    cover_ = std::move(cover);
    key_ = key;
    camera_ = camera;
    current_ = true;
    return State::ready;
}

template <typename Draw>
LayerCache::State LayerCache::showPart(SDL_Renderer* renderer, const Key& key, const Camera& camera,
                                       const SDL_Rect& viewport, const SDL_Rect& part, Draw&& draw)
{
    if (!fit(renderer, key) || !fitSpare(renderer))
        return State::noTexture;
    const PixelOrigin anchor = anchoredView(camera, viewport).origin;
    TileCover cover(key.width, key.height, anchor.x, anchor.y);
    std::swap(picture_, spare_);
    const bool drawn = redraw(renderer, camera, part, false, false, cover, draw);
    std::swap(picture_, spare_);
    // The spare holds more than the tiles it showed as the picture.
    spareRects_.reset();
    if (!drawn)
        return State::noTarget;
    for (const SDL_Rect& rect : sparse_ ? cover.rects() : std::vector<SDL_Rect>{part}) {
        SDL_Rect cut;
        if (SDL_IntersectRect(&rect, &part, &cut))
            checkSdl(SDL_RenderCopy(renderer, spare_.get(), &cut, &cut));
    }
    return State::ready;
}

}  // namespace kelmar
