#include "CanvasJob.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelmar {
namespace {

LayerView viewAt(int x)
{
    return anchoredView(Camera{}, {x, 0, 64, 48});
}

// The job's canvas goes to the layer that draws the view it was filled for, and to no other.
TEST(CanvasJob, HandsTheCanvasOnlyToTheViewItWasFilledFor)
{
    const struct {
        LayerView view;
        SDL_Point corner;
        bool taken;
    } cases[] = {{viewAt(0), {0, 0}, true}, {viewAt(1), {0, 0}, false}, {viewAt(0), {16, 0}, false}};
    for (const auto& c : cases) {
        CanvasJob job;
        job.start(viewAt(0), {0, 0}, [](TriangleCanvas&) { return true; });
        EXPECT_EQ(job.take(c.view, c.corner) != nullptr, c.taken);
        if (c.taken) {
            EXPECT_TRUE(job.drawn());
        }
        // Taken or dropped, the job is over.
        EXPECT_EQ(job.take(viewAt(0), {0, 0}), nullptr);
    }
}

// A worker's error reaches the layer that takes its canvas; a job nobody takes drops it.
TEST(CanvasJob, ThrowsTheWorkersErrorWhereTheCanvasIsTaken)
{
    const auto failing = [](TriangleCanvas&) -> bool { throw std::runtime_error("kaputt"); };
    CanvasJob taken;
    taken.start(viewAt(0), {0, 0}, failing);
    EXPECT_THROW(taken.take(viewAt(0), {0, 0}), std::runtime_error);
    CanvasJob dropped;
    dropped.start(viewAt(0), {0, 0}, failing);
    EXPECT_NO_THROW(dropped.settle());
    EXPECT_EQ(dropped.take(viewAt(0), {0, 0}), nullptr);
}

}  // namespace
}  // namespace kelmar
