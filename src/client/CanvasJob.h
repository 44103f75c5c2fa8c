#pragma once

#include "LayerView.h"
#include "TriangleCanvas.h"

#include <SDL.h>

#include <functional>
#include <future>

namespace kelmar {

// A canvas filled on a worker thread for one view of a cached layer while the frame draws the
// layers below it; the layer takes it when it comes to draw exactly that view.
class CanvasJob {
public:
    CanvasJob() = default;
    CanvasJob(const CanvasJob&) = delete;
    CanvasJob& operator=(const CanvasJob&) = delete;
    ~CanvasJob() { settle(); }

    // Begins the canvas on the view's area with its tiles on the grid through corner and runs
    // fill on it on a worker; fill tells whether the layer has anything to draw.
    void start(const LayerView& view, SDL_Point corner, std::function<bool(TriangleCanvas&)> fill);
    // The filled canvas, once the worker is done, when the job was started for exactly this view
    // and corner; the worker's error is thrown here. Else none, and the job is dropped.
    TriangleCanvas* take(const LayerView& view, SDL_Point corner);
    // Whether the canvas taken last holds anything.
    bool drawn() const { return drawn_; }
    // Waits for a job that nobody took and drops it with its error: its layer draws itself then.
    void settle() noexcept;

private:
    TriangleCanvas canvas_;
    std::future<bool> done_;
    bool drawn_ = false;
    LayerView view_;
    SDL_Point corner_{};
};

}  // namespace kelmar
