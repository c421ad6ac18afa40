// The canvas on the screen shapes players bring, from a tall phone to a landscape window: every
// element of the main menu (HUD and upgrade buttons), of the run's HUD and of the win screen stays
// on the screen, and no two of them overlap.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/ui/WinscreenUI.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;

namespace {

using Named = std::pair<std::string, Engine::UI::Rect>;

// Refreshes the layout from the root canvas first, so the rectangle reflects the current screen
// size and texts. An object without a root canvas is measured as it stands.
Engine::UI::Rect RectOf(Engine::GameObject& object) {
    if (auto* canvas = Engine::UI::Canvas::RootOf(object)) canvas->UpdateLayout();
    return Engine::UI::Canvas::WorldRectOf(*object.GetRectTransform());
}

void ExpectInsideAndApart(const std::vector<Named>& rects, int width, int height, const std::string& screen) {
    // Half a pixel of tolerance: a left edge at -0.4 passes and one at -0.6 fails. The same
    // allowance applies to overlaps.
    const float slack = 0.5f;
    for (const auto& [name, r] : rects) {
        EXPECT_TRUE(r.xMin() >= -slack && r.yMin() >= -slack && r.xMax() <= width + slack && r.yMax() <= height + slack)
            << screen << ": " << name << " leaves the screen (" << r.x << ", " << r.y << ", " << r.width << " x "
            << r.height << ")";
    }
    // Starting j after i compares each pair once and never a rectangle with itself.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const auto &a = rects[i].second, &b = rects[j].second;
            // Two rectangles are apart as soon as one lies entirely to one side of the other on
            // either axis, so one true condition is enough.
            const bool apart = a.xMax() <= b.xMin() + slack || b.xMax() <= a.xMin() + slack ||
                               a.yMax() <= b.yMin() + slack || b.yMax() <= a.yMin() + slack;
            EXPECT_TRUE(apart) << screen << ": " << rects[i].first << " overlaps " << rects[j].first;
        }
}

class LayoutAspect : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(LayoutAspect, MenuRunAndWinScreenElementsStayOnScreenAndApart) {
    const auto [width, height] = GetParam();
    Testing::HeadlessWorld world;
    // Set before Start, so the game comes up at the tested size instead of being resized later.
    world.Session().GetRuntime().GetScreen().SetSize(width, height);
    world.Start();
    world.Step(2);
    Engine::GameObject& canvas = *world.Session().SceneRoot()->Find("Canvas");
    const std::string size = std::to_string(width) + "x" + std::to_string(height);

    std::vector<Named> menu;
    for (const char* path : {"HUD/LevelLabel", "HUD/Money", "HUD/AudioSwitches/Panel/Music",
                             "HUD/AudioSwitches/Panel/Sound", "HUD/Onboarding/Hint"})
        menu.emplace_back(path, RectOf(*canvas.Find(path)));
    // Five elements are already listed, so the first button gets 5 - 4 = 1 and the next 2. The
    // size check below therefore requires exactly two buttons.
    for (const auto& button : world.Resolve<UpgradeScreenUI>().Buttons())
        menu.emplace_back("upgrade button " + std::to_string(menu.size() - 4), RectOf(button->GetGameObject()));
    ASSERT_EQ(menu.size(), 7u);
    ExpectInsideAndApart(menu, width, height, size + " main menu");

    // The run's HUD: the labels and the progress bar.
    world.input.Tap(Engine::Vector2(width * 0.5f, height * 0.5f));
    world.Step(3);
    std::vector<Named> run;
    for (const char* path : {"HUD/LevelLabel", "HUD/Money", "HUD/Feedback/Progress"}) {
        // A hidden element could still yield a rectangle, so each one must be active for its
        // measurement to mean anything.
        ASSERT_TRUE(canvas.Find(path)->ActiveInHierarchy()) << path;
        run.emplace_back(path, RectOf(*canvas.Find(path)));
    }
    ExpectInsideAndApart(run, width, height, size + " run");

    auto& winscreen = world.Resolve<WinscreenUI>();
    // Shown directly with a callback that does nothing, which spares playing a level to its end.
    winscreen.Show([] {});
    world.RunFor(1.2f);  // past the entry
    std::vector<Named> win;
    for (const char* path : {"Winscreen/Title", "Winscreen/Reward", "Winscreen/Continue"})
        win.emplace_back(path, RectOf(*canvas.Find(path)));
    ExpectInsideAndApart(win, width, height, size + " win screen");
}

// Each pair is width, then height: three portrait shapes and two landscape ones, each run as its
// own test in a fresh world.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutAspect,
                         testing::Values(std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{1280, 720},
                                         std::pair{900, 2100}, std::pair{1920, 1080}));

}  // namespace
