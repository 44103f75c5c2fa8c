#pragma once

#include "Client.h"

#include <SDL.h>

#include <optional>

namespace kelmar {

// The program's check of itself: synthetic input queued in one frame, the client's reaction
// checked two frames later. A failed check throws with a German message naming it.
class SelfCheck {
public:
    // Checks of the start view, before the first frame.
    static void checkStart(const Client& client);

    // Queues a selection click, a hover, a wheel zoom about the view centre and a drag.
    void queueInput(const Client& client);
    // Checks what the queued input did and that the frame drawn last shows the map.
    void verify(const Client& client, SDL_Renderer* renderer) const;

private:
    static constexpr int dragX = 37;
    static constexpr int dragY = 23;

    Point anchor_;           // window point of the zoom and the start of the drag
    Point world_;            // world point that must follow the zoom and the drag
    std::optional<int> unit_;  // unit the click selects, if the army has any
    double scaleBefore_ = 0.0;
};

// Puts a synthetic event on SDL's queue.
void push(SDL_Event event);

}  // namespace kelmar
