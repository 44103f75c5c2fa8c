#include "LayerCache.h"

#include <cmath>
#include <stdexcept>

namespace kelmar {

std::optional<SDL_Point> wholePixelShift(const Camera& from, const Camera& to, const SDL_Rect& viewport)
{
    if (from.scale != to.scale || from.horizontalScale != to.horizontalScale ||
        from.verticalScale != to.verticalScale)
        return std::nullopt;
    const LayerView a = anchoredView(from, viewport);
    const LayerView b = anchoredView(to, viewport);
    // Only cameras that share what is left after the origin draw the same picture moved.
    if (a.camera != b.camera)
        return std::nullopt;
    const SDL_Point shift{b.origin.x - a.origin.x, b.origin.y - a.origin.y};
    if (std::abs(shift.x) >= viewport.w || std::abs(shift.y) >= viewport.h)
        return std::nullopt;
    return shift;
}

std::vector<SDL_Rect> exposedStrips(const SDL_Rect& viewport, SDL_Point shift)
{
    std::vector<SDL_Rect> strips;
    int left = viewport.x;
    int right = viewport.x + viewport.w;
    if (shift.x > 0) {
        strips.push_back({left, viewport.y, shift.x, viewport.h});
        left += shift.x;
    } else if (shift.x < 0) {
        strips.push_back({right + shift.x, viewport.y, -shift.x, viewport.h});
        right += shift.x;
    }
    if (shift.y > 0)
        strips.push_back({left, viewport.y, right - left, shift.y});
    else if (shift.y < 0)
        strips.push_back({left, viewport.y + viewport.h + shift.y, right - left, -shift.y});
    return strips;
}

bool LayerCache::fits(const Key& key) const
{
    return picture_ && key.renderer == key_.renderer && key.width == key_.width && key.height == key_.height;
}

bool LayerCache::fit(SDL_Renderer* renderer, const Key& key)
{
    if (fits(key))
        return true;
    spare_.reset();
    spareRects_.reset();
    cover_.reset();
    rects_.clear();
    current_ = false;
    clean_ = false;
    picture_ = layerTexture(renderer, key.width, key.height, pictureFormat(renderer));
    if (!picture_)
        return false;
    SDL_SetTextureBlendMode(picture_.get(), showMode());
    key_ = key;
    return true;
}

bool LayerCache::fitSpare(SDL_Renderer* renderer)
{
    if (spare_)
        return true;
    spare_ = layerTexture(renderer, key_.width, key_.height, pictureFormat(renderer));
    if (!spare_)
        return false;
    SDL_SetTextureBlendMode(spare_.get(), showMode());
    spareRects_.reset();
    return true;
}

bool LayerCache::move(SDL_Renderer* renderer, SDL_Point shift, const SDL_Rect& viewport)
{
    if (!fitSpare(renderer))
        return false;
    const SavedRendererState saved(renderer);
    if (targetWhole(renderer, spare_.get()) != 0)
        return false;
    if (sparse_) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, clear_.r, clear_.g, clear_.b, clear_.a);
        // Outside the tiles it showed the spare holds nothing but the clear colour already.
        if (spareRects_)
            SDL_RenderFillRects(renderer, spareRects_->data(), static_cast<int>(spareRects_->size()));
        else
            SDL_RenderClear(renderer);
    }
    SDL_RenderSetClipRect(renderer, &viewport);
    // Copied, not blended, so that the moved pixels are the old ones.
    SDL_SetTextureBlendMode(picture_.get(), SDL_BLENDMODE_NONE);
    bool copied = true;
    for (const SDL_Rect& from : rects_) {
        const SDL_Rect to{from.x + shift.x, from.y + shift.y, from.w, from.h};
        copied = copied && SDL_RenderCopy(renderer, picture_.get(), &from, &to) == 0;
    }
    SDL_SetTextureBlendMode(picture_.get(), showMode());
    if (copied) {
        std::swap(picture_, spare_);
        spareRects_ = rects_;
    } else {
        spareRects_.reset();
    }
    return copied;
}

bool LayerCache::redrawsWhole(const Key& key, const Camera& camera, const SDL_Rect& viewport) const
{
    if (!fits(key) || !current_ || !(key == key_))
        return true;
    return camera != camera_ && !(cover_ && wholePixelShift(camera_, camera, viewport));
}

void LayerCache::show(SDL_Renderer* renderer) const
{
    for (const SDL_Rect& rect : rects_)
        checkSdl(SDL_RenderCopy(renderer, picture_.get(), &rect, &rect));
}

}  // namespace kelmar
