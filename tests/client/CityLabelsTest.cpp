#include "CityLabels.h"

#include <gtest/gtest.h>

#include <array>

namespace kelmar {
namespace {

const SDL_Rect view{0, 82, 1010, 734};

// A 30 x 7 label beside a dot marker at (500, 400): gap 8, in the order of trial.
const std::array<LabelRect, 8> around{{{508, 397, 30, 7},
                                       {462, 397, 30, 7},
                                       {485, 385, 30, 7},
                                       {485, 408, 30, 7},
                                       {508, 385, 30, 7},
                                       {462, 385, 30, 7},
                                       {508, 408, 30, 7},
                                       {462, 408, 30, 7}}};

LabelRect centreOf(const LabelRect& r)
{
    return {r.x + r.w / 2, r.y + r.h / 2, 1, 1};
}

TEST(CityLabels, EachBlockedPositionGivesWayToTheNext)
{
    std::vector<LabelRect> occupied;
    for (const LabelRect& expected : around) {
        EXPECT_EQ(placeCityLabel(500, 400, 30, 7, view, occupied, 4), expected) << occupied.size();
        occupied.push_back(centreOf(expected));
    }
    EXPECT_EQ(placeCityLabel(500, 400, 30, 7, view, occupied, 4), std::nullopt);
}

TEST(CityLabels, KeepsThreePixelsFromOccupiedBoxes)
{
    // Just outside the widened right-hand box, and just inside it.
    EXPECT_EQ(placeCityLabel(500, 400, 30, 7, view, {{541, 397, 5, 5}}, 4), around[0]);
    EXPECT_EQ(placeCityLabel(500, 400, 30, 7, view, {{540, 397, 5, 5}}, 4), around[1]);
    EXPECT_EQ(placeCityLabel(500, 400, 30, 7, view, {{508, 407, 5, 5}}, 4), around[0]);
    EXPECT_EQ(placeCityLabel(500, 400, 30, 7, view, {{508, 406, 5, 5}}, 4), around[1]);
}

TEST(CityLabels, StaysTwoPixelsInsideTheViewport)
{
    struct Case {
        int x, y;
        LabelRect expected;
    };
    // A larger marker (radius 10, gap 14) near the edges of the viewport.
    const Case cases[] = {
        {965, 400, {921, 397, 30, 7}},  // the right-hand box would end at 1009
        {964, 400, {978, 397, 30, 7}},
        {500, 811, {485, 790, 30, 7}},  // beside the marker it would end at 815
        {500, 810, {514, 807, 30, 7}},
        {500, 86, {485, 100, 30, 7}},   // beside and above it would start at 83 or higher
        {500, 87, {514, 84, 30, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeCityLabel(c.x, c.y, 30, 7, view, {}, 10), c.expected) << c.x << "," << c.y;
}

TEST(CityLabels, HalfOpenRectangles)
{
    const LabelRect r{10, 20, 5, 3};
    EXPECT_TRUE(r.contains(10, 20));
    EXPECT_TRUE(r.contains(14, 22));
    EXPECT_FALSE(r.contains(15, 22));
    EXPECT_FALSE(r.contains(14, 23));
    EXPECT_TRUE(r.overlaps({14, 22, 1, 1}));
    EXPECT_FALSE(r.overlaps({15, 20, 4, 4}));
    EXPECT_FALSE(r.overlaps({10, 23, 4, 4}));
}

}  // namespace
}  // namespace kelmar
