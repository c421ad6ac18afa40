#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/sdl/window/SdlWindow.h"

namespace VarnikTest {

// A hidden window with a GL context on SDL's offscreen driver: drawing tests need no display.
// Skips the test when the machine cannot give one.
inline std::unique_ptr<Engine::Sdl::Window> OpenGlTestWindow(int width = 720, int height = 1280) {
    Engine::Sdl::WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.hidden = true;
    options.vsync = false;
    try {
        return std::make_unique<Engine::Sdl::Window>(options);
    } catch (const Engine::Sdl::WindowError& e) {
        ADD_FAILURE() << "no offscreen GL context: " << e.what();
        return nullptr;
    }
}

}  // namespace VarnikTest
