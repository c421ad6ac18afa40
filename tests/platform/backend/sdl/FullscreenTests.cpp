// F11 on an X display with no window manager (Xvfb): the window really covers the display, the
// picture is drawn at the window's real size, and a second F11 gives the old window back.
#include <gtest/gtest.h>
// After gtest: X11's headers define None.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend/sdl/window/SdlWindow.h"
#include "platform/input/InputState.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Screen.h"

namespace {

// The window's size as the X server has it, not as SDL believes it.
bool XWindowSize(unsigned long id, int& width, int& height) {
    const std::string command = "xwininfo -id " + std::to_string(id);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char line[256];
    width = height = -1;
    while (fgets(line, sizeof line, pipe)) {
        std::sscanf(line, "  Width: %d", &width);
        std::sscanf(line, "  Height: %d", &height);
    }
    pclose(pipe);
    return width > 0 && height > 0;
}

TEST(SdlWindowFullscreen, F11CoversTheDisplayForRealAndASecondF11RestoresTheWindow) {
    if (!std::getenv("VARNIK_UNDER_XVFB")) {
        // Its own X display, without a window manager.
        const std::string self = "VARNIK_UNDER_XVFB=1 xvfb-run -a -n 140 -s \"-screen 0 1280x1400x24\" " +
                                 std::string(VARNIK_TESTS_BINARY) +
                                 " --gtest_filter=SdlWindowFullscreen.* >/dev/null 2>&1";
        EXPECT_EQ(std::system(self.c_str()), 0) << "the check under Xvfb failed; run it by hand: " << self;
        return;
    }
    Engine::Sdl::WindowOptions options;
    options.vsync = false;
    Engine::Sdl::Window window(options);
    Engine::InputState input;
    Engine::UI::Screen screen(720, 1280);
    Engine::FrameLoop loop;
    auto settle = [&] {
        for (int i = 0; i < 30; ++i) {
            window.PollEvents(input, screen, loop);
            SDL_Delay(5);
        }
    };
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info));
    const unsigned long id = info.info.x11.window;
    int w = 0, h = 0;

    settle();
    window.ToggleFullscreen();
    settle();
    ASSERT_TRUE(XWindowSize(id, w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1400);
    EXPECT_EQ(window.DrawableWidth(), w);
    EXPECT_EQ(window.DrawableHeight(), h);
    EXPECT_EQ(screen.Width(), w);

    window.ToggleFullscreen();
    settle();
    ASSERT_TRUE(XWindowSize(id, w, h));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    EXPECT_EQ(window.DrawableWidth(), 720);
    EXPECT_EQ(window.DrawableHeight(), 1280);
    EXPECT_EQ(screen.Height(), 1280);
}

}  // namespace
