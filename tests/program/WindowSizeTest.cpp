// The real program in a real X window that the window system makes tiny, huge and then its first
// size again, as a tiling window manager or none at all may do.
#include "Process.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmar::test {
namespace {

const std::string binary = KELMAR_BINARY;
const std::string xdrive = KELMAR_XDRIVE;

// With the mouse off the window, the first size must show the first picture again.
TEST(WindowSize, AnySizeKeepsTheProgramRunningAndDrawing)
{
    // Below the map view, at its edge, a pixel from it, a single pixel, beyond the renderers'
    // texture limit, and at the minimum size the window asks for.
    const std::string sizes = "100x50,270x116,271x117,1x1,270x900,1400x116,17000x1000,1000x800";
    for (const char* renderer : {"opengl", "software"}) {
        const ProcessResult result = runProcess(
            "/usr/bin/xvfb-run", {"-a", "-s", "-screen 0 1600x1000x24", "/usr/bin/env",
                                  std::string("SDL_RENDER_DRIVER=") + renderer, xdrive, "--sizes", sizes, "--", binary});
        EXPECT_EQ(result.exitCode, 0) << renderer << "\n" << result.out << result.err;
        EXPECT_NE(result.out.find("after the sizes: running\ndrawn again: yes\nexit code 0\n"), std::string::npos)
            << renderer << "\n" << result.out << result.err;
    }
}

}  // namespace
}  // namespace kelmar::test
