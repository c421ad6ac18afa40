#pragma once

#include "platform/rx/Disposable.h"

namespace Varnik::App {

class GameSession;

// How the program keeps its memory. glibc's malloc hands freed memory back as it goes, and the
// software renderer's speed swings with that (it frees and reallocates large blocks every frame),
// so frames keep what they free; a change of screen hands it back instead (menu, run, result: a
// few milliseconds nobody sees), so that memory stays put from level to level. Chosen by
// bench/memory_run.sh and render_bench's frame-time spread.
namespace Memory {

// First thing in main, before anything is allocated.
void Configure();
// Hands what is free back to the system now.
void GiveBack();

// Calls GiveBack at the end of a frame in which the game's flow entered a screen (it follows the
// flow's state stream).
class ScreenChanges {
public:
    explicit ScreenChanges(GameSession& session);
    ~ScreenChanges();
    ScreenChanges(const ScreenChanges&) = delete;
    ScreenChanges& operator=(const ScreenChanges&) = delete;
    // After the frame's step.
    void Frame();

private:
    Engine::Rx::DisposablePtr _states;
    bool _changed = false;
};

}  // namespace Memory

}  // namespace Varnik::App
