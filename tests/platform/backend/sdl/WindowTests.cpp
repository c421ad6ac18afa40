/*
 * Opens small hidden-size windows with a live OpenGL context and checks both directions of traffic
 * through them: GL draws read back as pixels and saved as PNG, and SDL events turned into input,
 * focus and key callbacks. Events are pushed onto SDL's own queue and take effect when PollEvents
 * drains it, so a test pushes first, polls, and then looks at the results. Touches need one step
 * more: BeginFrame on the input after the poll. The shader test uses its window just for the
 * context that compiling needs.
 */
#include <SDL.h>
#include "platform/backend/gl/GlApi.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/gl/GlProgram.h"
#include "platform/input/InputState.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Screen.h"
#include "platform/backend/sdl/GlTestContext.h"
#include "platform/backend/sdl/window/SdlWindow.h"

namespace {

// The window is taller than wide, so a swap of width and height, or rows read in the wrong order,
// changes the result.
TEST(SdlWindow, OffscreenContextDrawsReadsBackAndWritesPng) {
    auto window = VarnikTest::OpenGlTestWindow(64, 96);
    ASSERT_TRUE(window);
    Engine::InputState input;
    Engine::UI::Screen screen;
    Engine::FrameLoop loop;
    // The poll also writes the window's size into the screen, which nothing else here has touched.
    // It returns true as no quit event is waiting.
    EXPECT_TRUE(window->PollEvents(input, screen, loop));
    EXPECT_EQ(screen.Width(), 64);
    EXPECT_EQ(screen.Height(), 96);

    // Bottom half red, top half blue: the read-back must put the top row first.
    glViewport(0, 0, 64, 96);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so a box from row 48 with height 48 covers the upper half.
    // glClear obeys the scissor box, which leaves the red below it.
    glScissor(0, 48, 64, 48);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    window->ReadPixels(rgba, w, h);
    // These stop the test on a mismatch, because the byte offsets below are worked out for 64 by
    // 96.
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 96);
    // A pixel is four bytes in the order red, green, blue, alpha, so index 2 is the first pixel's
    // blue and index 0 its red.
    EXPECT_EQ(rgba[2], 255);  // top-left pixel is blue
    EXPECT_EQ(rgba[0], 0);
    // Row 95 is the last of 96, so its first pixel starts at byte 95 * 64 * 4 = 24320.
    const size_t bottom = size_t(95) * 64 * 4;
    EXPECT_EQ(rgba[bottom], 255);  // bottom-left is red

    const auto path = std::filesystem::temp_directory_path() / "varnik_window_test.png";
    Engine::Sdl::SavePng(path.string(), rgba, w, h);
    std::ifstream in(path, std::ios::binary);
    // A PNG starts with one non-text byte and then the letters PNG, hence the compare from magic +
    // 1. The zero fill keeps the compare defined if the read fails.
    char magic[4] = {};
    in.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::filesystem::remove(path);
    // The folder does not exist, so the file cannot be opened, and that must reach the caller as
    // an exception.
    EXPECT_THROW(Engine::Sdl::SavePng("/nonexistent-dir/x.png", rgba, w, h), std::runtime_error);
}

TEST(SdlWindow, ShaderErrorsNameTheProgram) {
    auto window = VarnikTest::OpenGlTestWindow(16, 16);
    ASSERT_TRUE(window);
    try {
        // The fragment source is valid and the vertex source uses an undeclared name, so the error
        // has to name the vertex stage as well as the program.
        Engine::Gl::GlProgram bad("broken", "void main() { gl_Position = nope; }",
                                  "out vec4 c; void main() { c = vec4(1); }");
        FAIL() << "compiled a broken shader";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("shader broken (vertex)"), std::string::npos) << e.what();
    }
    Engine::Gl::GlProgram good("flat", "layout(location = 0) in vec3 p; void main() { gl_Position = vec4(p, 1.0); }",
                               "out vec4 c; uniform vec4 u_color; void main() { c = u_color; }");
    // u_color feeds the output colour, so the linker keeps it. GL gives location -1 for a name
    // that is no active uniform, and Uniform passes that on without throwing.
    EXPECT_NE(good.Uniform("u_color"), -1);
    EXPECT_EQ(good.Uniform("u_missing"), -1);
}

}  // namespace

namespace {

// What SDL reports becomes the engine's input, screen and focus: fingers in pixels from the
// bottom-left, focus and minimising into the loop's streams.
TEST(SdlWindow, EventsFeedTouchesAndFocus) {
    auto window = VarnikTest::OpenGlTestWindow(100, 200);
    ASSERT_TRUE(window);
    Engine::InputState input;
    Engine::UI::Screen screen;
    Engine::FrameLoop loop;
    std::vector<bool> focus, pause;
    auto f = loop.OnApplicationFocus().Subscribe([&](bool v) { focus.push_back(v); });
    auto p = loop.OnApplicationPause().Subscribe([&](bool v) { pause.push_back(v); });

    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;  // SDL measures from the top
    SDL_PushEvent(&e);
    // Focus and pause land in separate lists, so the order is checked within each list but not
    // between them: lost then gained gives false, true, and minimised then restored gives true,
    // false.
    for (auto kind : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                      SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event w{};
        w.type = SDL_WINDOWEVENT;
        w.window.event = Uint8(kind);
        SDL_PushEvent(&w);
    }
    ASSERT_TRUE(window->PollEvents(input, screen, loop));
    // The polled finger becomes a readable touch here, when the input starts its next frame.
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    // SDL gives finger positions as fractions of the window: x is 0.25 * 100 = 25, and y is
    // flipped to (1 - 0.25) * 200 = 150.
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, 25.0f);
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.y, 150.0f);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(pause, (std::vector<bool>{true, false}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A quit event is reported through the return value, which tells the caller to stop.
    EXPECT_FALSE(window->PollEvents(input, screen, loop));
}

// A key reaches the program once as what it does and once by its SDL name (what a recording
// keeps); the name read back in a replay is the same key.
TEST(SdlWindow, KeysArriveAsActionsAndByTheNamesAReplayReads) {
    using Engine::Sdl::Key;
    auto window = VarnikTest::OpenGlTestWindow(100, 200);
    ASSERT_TRUE(window);
    Engine::InputState input;
    Engine::UI::Screen screen;
    Engine::FrameLoop loop;
    std::vector<Key> pressed;
    std::vector<std::string> named;
    window->SetKeyHandler([&](Key key) { pressed.push_back(key); });
    window->SetKeyEventHandler([&](const std::string& name, bool down) { named.push_back(name + (down ? "+" : "-")); });
    const SDL_Keycode codes[] = {SDLK_LEFT,   SDLK_a, SDLK_RIGHT, SDLK_d,  SDLK_SPACE, SDLK_RETURN, SDLK_KP_ENTER,
                                 SDLK_ESCAPE, SDLK_m, SDLK_p,     SDLK_F3, SDLK_F11,   SDLK_q};
    // A press and a release per key put key i at named[2 * i] and named[2 * i + 1]; Space, at
    // index 4, is therefore named[8].
    for (SDL_Keycode code : codes)
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = code;
            SDL_PushEvent(&e);
        }
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    // A non-zero repeat marks the auto-repeat of a held key. It must reach neither handler, or
    // Space would show up again at the end of both lists.
    repeat.key.repeat = 1;
    repeat.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&repeat);
    ASSERT_TRUE(window->PollEvents(input, screen, loop));
    // Twelve actions come from thirteen keys: releases add none, and q has no action, though its
    // name is still reported.
    EXPECT_EQ(pressed, (std::vector<Key>{Key::Left, Key::Left, Key::Right, Key::Right, Key::Space, Key::Enter,
                                         Key::Enter, Key::Escape, Key::M, Key::P, Key::F3, Key::F11}));
    ASSERT_EQ(named.size(), std::size(codes) * 2);
    EXPECT_EQ(named[0], "Left+");
    EXPECT_EQ(named[1], "Left-");
    EXPECT_EQ(named[8], "Space+");
    EXPECT_EQ(named[12], "Keypad Enter+");
    for (size_t i = 0; i < std::size(codes); ++i) {
        // Drops the trailing + or - to leave the bare SDL name.
        const std::string name = named[i * 2].substr(0, named[i * 2].size() - 1);
        EXPECT_EQ(Engine::Sdl::Window::KeyNamed(name), Engine::Sdl::Window::KeyOf(codes[i])) << name;
    }
    EXPECT_EQ(Engine::Sdl::Window::KeyNamed("left"), Key::Left) << "names read in any case";
    EXPECT_EQ(Engine::Sdl::Window::KeyNamed("Return"), Key::Enter);
    EXPECT_EQ(Engine::Sdl::Window::KeyNamed("NoSuchKey"), std::nullopt);
}

}  // namespace
