// Recorded runs played again through the program: a window run under Xvfb, driven by a real X
// pointer and keyboard, replays headless to the same status line; a bad line stops the start.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/RunProgram.h"

namespace fs = std::filesystem;
using VarnikTest::RunGame;
using VarnikTest::TempDir;

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The last line of a run's standard output: its status.
std::string StatusLine(const std::string& out) {
    std::string text = out;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

TEST(ReplayTest, AHandWrittenBadLineStopsTheStartInOneLineNamingFileAndLine) {
    TempDir dir;
    const fs::path replay = dir.path / "tap.txt", save = dir.path / "s.db";
    std::ofstream(replay) << "# tap and hold\n30 down 0.5 0.7\n32 up 0.5\n40 key Left down\n";
    auto run = RunGame("--headless --frames 100 --replay " + replay.string() + " --save " + save.string(), dir.path);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(replay.string() + ":3: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("32 up 0.5"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(save)) << "the start stops before the save is opened";

    run =
        RunGame("--headless --frames 100 --replay " + (dir.path / "missing.txt").string() + " --save " + save.string(),
                dir.path);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("missing.txt"), std::string::npos) << run.err;
}

// libX11 and libXtst, found at run time: the X test extension moves the server's own pointer and
// presses its keys, so the program gets them as from a player's hand.
struct XTest {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    void* display = nullptr;
    template <class F>
    F Get(void* lib, const char* name) {
        return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
    }
    using Display = void;
    Display* (*open)(const char*) = Get<Display* (*)(const char*)>(x11, "XOpenDisplay");
    int (*flush)(Display*) = Get<int (*)(Display*)>(x11, "XFlush");
    int (*close)(Display*) = Get<int (*)(Display*)>(x11, "XCloseDisplay");
    unsigned long (*root)(Display*) = Get<unsigned long (*)(Display*)>(x11, "XDefaultRootWindow");
    int (*queryTree)(Display*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*) =
        Get<int (*)(Display*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*)>(x11,
                                                                                                          "XQueryTree");
    int (*geometry)(Display*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*) =
        Get<int (*)(Display*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*)>(
            x11, "XGetGeometry");
    int (*free)(void*) = Get<int (*)(void*)>(x11, "XFree");
    int (*fetchName)(Display*, unsigned long, char**) = Get<int (*)(Display*, unsigned long, char**)>(x11,
                                                                                                      "XFetchName");
    unsigned char (*keycode)(Display*,
                             unsigned long) = Get<unsigned char (*)(Display*, unsigned long)>(x11, "XKeysymToKeycode");
    int (*motion)(Display*, int, int, int,
                  unsigned long) = Get<int (*)(Display*, int, int, int, unsigned long)>(xtst, "XTestFakeMotionEvent");
    int (*button)(Display*, unsigned, int,
                  unsigned long) = Get<int (*)(Display*, unsigned, int, unsigned long)>(xtst, "XTestFakeButtonEvent");
    int (*key)(Display*, unsigned, int,
               unsigned long) = Get<int (*)(Display*, unsigned, int, unsigned long)>(xtst, "XTestFakeKeyEvent");

    using ErrorHandler = int (*)(Display*, void*);
    ErrorHandler (*setErrorHandler)(ErrorHandler) = Get<ErrorHandler (*)(ErrorHandler)>(x11, "XSetErrorHandler");

    bool Ready() {
        if (!open || !motion || !button || !key || !queryTree || !geometry || !fetchName || !setErrorHandler)
            return false;
        // A window that goes while it is looked at (SDL tries a few before the game's) is no
        // reason to stop: the look-up just finds nothing this time.
        setErrorHandler([](Display*, void*) { return 0; });
        display = open(nullptr);
        return display != nullptr;
    }
    ~XTest() {
        if (display) close(display);
    }
    // The top-left corner of the window whose title has `text`, once there is one.
    bool FindWindow(const char* text, int& x, int& y) {
        unsigned long rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!queryTree(display, root(display), &rootReturn, &parent, &children, &count)) return false;
        bool found = false;
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            const bool titled = fetchName(display, children[i], &name) && name && std::strstr(name, text);
            if (name) free(name);
            unsigned w = 0, h = 0, border = 0, depth = 0;
            found = titled && geometry(display, children[i], &rootReturn, &x, &y, &w, &h, &border, &depth) && w > 0;
        }
        if (children) free(children);
        return found;
    }
    void Move(int x, int y) { motion(display, 0, x, y, 0), flush(display); }
    void Button(bool down) { button(display, 1, down, 0), flush(display); }
    void Key(unsigned long keysym, bool down) { key(display, keycode(display, keysym), down, 0), flush(display); }
};

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Under Xvfb (the test runs itself there): plays a window run with a real pointer and keys, then
// writes its status, record and save for the test outside to replay.
TEST(ReplayTest, WindowRunUnderXvfb) {
    const char* folder = std::getenv("VARNIK_REPLAY_DIR");
    if (!folder) GTEST_SKIP() << "run by ARecordedWindowRunReplaysHeadlessToTheSameStatusLine";
    const fs::path dir = folder;
    XTest x;
    ASSERT_TRUE(x.Ready()) << "no X display or no libXtst";
    const std::string command = std::string(VARNIK_BINARY) + " --window 360x640 --frames 1500 --seed 2 --save " +
                                (dir / "window.db").string() + " --record " + (dir / "run.txt").string() + " >" +
                                (dir / "window.out").string() + " 2>" + (dir / "window.err").string();
    std::thread game([&] { std::system(command.c_str()); });
    int left = 0, top = 0;
    // The title names the level once the game runs its frames.
    bool shown = false;
    for (int i = 0; i < 800 && !shown; ++i) {
        shown = x.FindWindow("Level", left, top);
        if (!shown) Pause(25);
    }
    if (!shown) {
        ADD_FAILURE() << "the game's window never showed";
        game.join();
        return;
    }
    Pause(200);
    auto at = [&](double u, double v) { x.Move(left + int(u * 360), top + int(v * 640)); };
    constexpr unsigned long Right = 0xff53, LeftArrow = 0xff51, PKey = 0x70;
    at(0.5, 0.7);  // a tap in the open view starts the run
    Pause(60);
    x.Button(true);
    Pause(60);
    x.Button(false);
    Pause(500);
    x.Key(Right, true);  // steer with the keys...
    Pause(400);
    x.Key(Right, false);
    Pause(200);
    x.Key(PKey, true);  // a pause and its resume...
    x.Key(PKey, false);
    Pause(300);
    x.Key(PKey, true);
    x.Key(PKey, false);
    Pause(200);
    x.Button(true);  // ...and a drag
    for (int i = 0; i <= 10; ++i) {
        at(0.5 - 0.02 * i, 0.7);
        Pause(30);
    }
    x.Button(false);
    x.Key(LeftArrow, true);
    Pause(300);
    x.Key(LeftArrow, false);
    game.join();
}

TEST(ReplayTest, ARecordedWindowRunReplaysHeadlessToTheSameStatusLine) {
    TempDir dir;
    // Both runs start from the same save.
    const fs::path windowSave = dir.path / "window.db", replaySave = dir.path / "replay.db";
    ASSERT_EQ(RunGame("--headless --frames 1 --save " + windowSave.string(), dir.path).exitCode, 0);
    fs::copy_file(windowSave, replaySave);
    const std::string self = "VARNIK_REPLAY_DIR=" + dir.path.string() +
                             " xvfb-run -a -n 160 -s \"-screen 0 1280x1400x24\" " + std::string(VARNIK_TESTS_BINARY) +
                             " --gtest_filter=ReplayTest.WindowRunUnderXvfb";
    ASSERT_EQ(std::system((self + " >" + (dir.path / "xvfb.txt").string() + " 2>&1").c_str()), 0)
        << Slurp(dir.path / "xvfb.txt") << Slurp(dir.path / "window.err");
    const std::string record = Slurp(dir.path / "run.txt");
    const std::string window = StatusLine(Slurp(dir.path / "window.out"));
    // The player's hand is in the record: the tap, the drag, the steering keys and the pause.
    for (const char* line :
         {" down ", " move ", " up ", " key Right down", " key Right up", " key P down", " key Left down"})
        EXPECT_NE(record.find(line), std::string::npos) << line << " is missing from:\n" << record;
    EXPECT_NE(window.find("\"frames\":1500"), std::string::npos) << window;
    EXPECT_EQ(window.find("\"state\":\"MainMenu\""), std::string::npos) << "the run never started: " << window;

    auto replay = RunGame("--headless --window 360x640 --frames 1500 --seed 2 --save " + replaySave.string() +
                              " --replay " + (dir.path / "run.txt").string(),
                          dir.path);
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(StatusLine(replay.out), window) << "the record:\n" << record;
}

}  // namespace
