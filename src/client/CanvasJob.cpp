#include "CanvasJob.h"

#include <utility>

namespace kelmar {

void CanvasJob::start(const LayerView& view, SDL_Point corner, std::function<bool(TriangleCanvas&)> fill)
{
    settle();
    view_ = view;
    corner_ = corner;
    canvas_.begin(view.area, corner);
    done_ = std::async(std::launch::async, [this, fill = std::move(fill)] { return fill(canvas_); });
}

TriangleCanvas* CanvasJob::take(const LayerView& view, SDL_Point corner)
{
    if (!done_.valid())
        return nullptr;
    const bool same = SDL_RectEquals(&view.area, &view_.area) && view.camera == view_.camera &&
                      view.origin.x == view_.origin.x && view.origin.y == view_.origin.y &&
                      view.origin.snapped == view_.origin.snapped && corner.x == corner_.x && corner.y == corner_.y;
    if (!same) {
        settle();
        return nullptr;
    }
    drawn_ = done_.get();
    return &canvas_;
}

void CanvasJob::settle() noexcept
{
    if (!done_.valid())
        return;
    try {
        done_.get();
    } catch (...) {
        // The layer draws itself without the canvas.
    }
}

}  // namespace kelmar
