#include "Camera.h"

#include <gtest/gtest.h>

namespace kelmar {
namespace {

TEST(Camera, ScreenAndWorldAreInverse)
{
    for (const Camera& camera : {Camera{}, Camera{-300.5, 120.25, 0.37, 0.8660254037844386, 1.3},
                                 Camera{1e4, -2e3, 85.0, 2.0, 1.5005}}) {
        for (const Point p : {Point{0, 0}, Point{123.456, -78.9}, Point{-1e4, 3e3}}) {
            const Point back = camera.toWorld(camera.toScreen(p));
            EXPECT_NEAR(back.x, p.x, 1e-9 * (1 + std::abs(p.x)));
            EXPECT_NEAR(back.y, p.y, 1e-9 * (1 + std::abs(p.y)));
        }
    }
}

TEST(Camera, ZoomKeepsTheAnchorAndClamps)
{
    Camera camera{100, 50, 10, 0.9, 1.2};
    const Point anchor{505, 383};
    const Point before = camera.toWorld(anchor);
    camera.zoom(1.7, anchor);
    EXPECT_DOUBLE_EQ(camera.scale, 17.0);
    const Point after = camera.toWorld(anchor);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    camera.zoom(100.0, anchor);
    EXPECT_DOUBLE_EQ(camera.scale, Camera::maxScale);
    camera.zoom(1e-9, anchor);
    EXPECT_DOUBLE_EQ(camera.scale, Camera::minScale);
}

TEST(Camera, WorldVerticalScaleRisesWithTheZoom)
{
    EXPECT_DOUBLE_EQ(worldVerticalScale(2000, 0.1), 1.0);
    EXPECT_DOUBLE_EQ(worldVerticalScale(2000, 0.27), 1.0);
    EXPECT_GT(worldVerticalScale(2000, 0.5), 1.0);
    EXPECT_LT(worldVerticalScale(2000, 0.5), worldVerticalScale(2000, 1.0));
    EXPECT_DOUBLE_EQ(worldVerticalScale(2000, 1.8), 1.500542206364898);
    EXPECT_DOUBLE_EQ(worldVerticalScale(2000, 85.0), 1.500542206364898);
}

}  // namespace
}  // namespace kelmar
