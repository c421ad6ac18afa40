/*
 * Renders the main menu into a test window and checks the pixels read back against the rects and
 * state of the live UI objects. Each Draw replaces one shared pixel buffer, and the colour and
 * white-count helpers read only that buffer, so a check sees the last frame drawn, not later
 * changes to the world. The test therefore alternates between stepping the world, drawing and
 * sampling: first the menu with its starting wallet, then with money added, then the win screen.
 */
#include "platform/backend/gl/GlApi.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/progress/Wallet.h"
#include "game/ui/WinscreenUI.h"
#include "game/upgrades/UpgradeButtonUI.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "platform/backend/sdl/GlTestContext.h"
#include "platform/backend/ui/UiRenderer.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "support/HeadlessWorld.h"

using namespace Engine;

namespace {

// The real main menu, composed from the data folder, drawn at phone size. The pictures are left
// in the temp folder to be looked at.
struct MainMenuShot {
    std::unique_ptr<Sdl::Window> window = VarnikTest::OpenGlTestWindow(720, 1280);
    // Stays null when no window could be opened. Declared after the window, so it is destroyed
    // while the window still exists.
    std::unique_ptr<Gl::UiRenderer> renderer = window ? std::make_unique<Gl::UiRenderer>() : nullptr;
    Varnik::Testing::HeadlessWorld world;
    std::vector<uint8_t> rgba;

    void Draw(const std::string& file) {
        const Camera* camera = Camera::Main();
        const Vector4 sky = camera ? camera->backgroundColor : Vector4(0.5f, 0.7f, 0.9f, 1.0f);
        glViewport(0, 0, 720, 1280);
        glClearColor(sky.x, sky.y, sky.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->Render(world.Session().GetRuntime().GetScene(), camera, 720, 1280);
        int w = 0, h = 0;
        window->ReadPixels(rgba, w, h);
        Sdl::SavePng((std::filesystem::temp_directory_path() / file).string(), rgba, w, h);
    }
    std::array<int, 3> At(Vector2 p) const {
        // Rects count y from the bottom while the buffer's rows start at the top: y = 0 reads row
        // 1279. The point must lie within 720 by 1280, as nothing is clamped here.
        const uint8_t* px = &rgba[(size_t(1279 - int(p.y)) * 720 + size_t(p.x)) * 4];
        return {px[0], px[1], px[2]};
    }
    static int Spread(const std::array<int, 3>& c) {
        // Zero for pure grey and larger for stronger colour: (200, 120, 100) gives 100.
        return *std::max_element(c.begin(), c.end()) - *std::min_element(c.begin(), c.end());
    }
    // Near-white pixels in a rect: text on the HUD and the cards is white.
    int WhitePixels(const UI::Rect& r) const {
        int n = 0;
        for (int y = int(r.yMin()); y < int(r.yMax()); ++y)
            for (int x = int(r.xMin()); x < int(r.xMax()); ++x) {
                const auto c = At({float(x), float(y)});
                // Testing the weakest channel keeps bright colours out: yellow (255, 255, 0) has a
                // minimum of 0 and is not counted.
                n += std::min({c[0], c[1], c[2]}) > 225;
            }
        return n;
    }
};

UI::Rect RectOf(const GameObject& object) { return UI::Canvas::WorldRectOf(*object.GetRectTransform()); }

}  // namespace

TEST(UiMainMenu, UpgradeCardsAndHudLabelsAreDrawnOnTheirRects) {
    MainMenuShot shot;
    // Draw dereferences the renderer, so the test has to stop here without one.
    ASSERT_TRUE(shot.renderer);
    shot.world.Start();
    shot.world.Step(5);
    auto& upgrades = shot.world.Resolve<Varnik::UpgradeScreenUI>();
    ASSERT_EQ(upgrades.Buttons().size(), 2u);
    auto canvases = UI::Canvas::ActiveRootCanvases();
    ASSERT_FALSE(canvases.empty());
    GameObject* level = canvases.back()->GetGameObject().Find("HUD/LevelLabel");
    GameObject* money = canvases.back()->GetGameObject().Find("HUD/Money/Text");
    ASSERT_TRUE(level && money);

    // Every card is greyed exactly while the wallet cannot pay for it; then money arrives.
    for (int round = 0; round < 2; ++round) {
        shot.Draw(round == 0 ? "varnik_main_menu.png" : "varnik_main_menu_rich.png");
        SCOPED_TRACE(round == 0 ? "as started" : "with money");
        for (const auto& button : upgrades.Buttons()) {
            const UI::Rect r = RectOf(button->GetGameObject());
            ASSERT_GT(r.width, 100);
            // Samples near the left edge at mid-height: on a card 200 pixels wide, 16 pixels in.
            const auto face = shot.At({r.x + r.width * 0.08f, r.Center().y});
            const bool marked = button->_backgroundEffect->Enabled();
            // Fails both ways: for a marked card that still shows colour, and for an unmarked one
            // that looks grey.
            EXPECT_EQ(marked, shot.Spread(face) < 8)
                << button->_titleTextMesh->text << ": " << face[0] << ", " << face[1] << ", " << face[2];
            // Title, level and price are all in white on the card.
            EXPECT_GT(shot.WhitePixels(RectOf(button->_titleTextMesh->GetGameObject())), 150);
            EXPECT_GT(shot.WhitePixels(RectOf(button->_levelTextMesh->GetGameObject())), 150);
            EXPECT_GT(shot.WhitePixels(RectOf(button->_costTextMesh->GetGameObject())), 40);
        }
        EXPECT_GT(shot.WhitePixels(RectOf(*level)), 300);
        EXPECT_GT(shot.WhitePixels(RectOf(*money)), 60);
        shot.world.Resolve<Varnik::Wallet>().Add(100000);
        // Lets the cards react to the new balance before the next round draws them.
        shot.world.Step(2);
    }
    // The loop only proves that mark and colour agree, which cards still greyed after the payment
    // would also satisfy.
    for (const auto& button : upgrades.Buttons()) EXPECT_FALSE(button->_backgroundEffect->Enabled());

    // The win screen over it all, once its entry has played: the reward and the green button.
    auto& win = shot.world.Resolve<Varnik::WinscreenUI>();
    win.Show([] {});
    shot.world.RunFor(1.2f);
    shot.Draw("varnik_win_screen.png");
    const UI::Rect button = RectOf(win._button->GetGameObject());
    const auto green = shot.At({button.x + button.width * 0.05f, button.Center().y});
    // Green must lead red by more than 60, so a white or grey face fails.
    EXPECT_GT(green[1], green[0] + 60) << green[0] << ", " << green[1] << ", " << green[2];
    EXPECT_GT(shot.WhitePixels(button), 300);
    EXPECT_GT(shot.WhitePixels(RectOf(win._rewardTextMesh->GetGameObject())), 300);
}
