// The program drawn in a real window under Xvfb, with Mesa's software renderer: the pictures
// must show what a player needs to see. Where things are comes from the same game run headless
// in this process (same save, seed and frames), so the checks sample the right places without
// comparing whole images.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "game/flow/GameStateMachine.h"
#include "game/props/GateProps.h"
#include "game/level/LevelStage.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/ui/LevelLabelUI.h"
#include "game/ui/MoneyLabelUI.h"
#include "game/upgrades/UpgradeButtonUI.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "platform/backend/gl/SceneRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "app/Autoplay.h"
#include "support/HeadlessWorld.h"
#include "support/PngImage.h"
#include "support/RunProgram.h"

using namespace Varnik;
namespace fs = std::filesystem;

namespace {

// Each test searches for a free display from its own number up, so that tests run side by side
// never race for the same one.
std::string Xvfb(int firstDisplay) {
    return "xvfb-run -a -n " + std::to_string(firstDisplay) + " -s \"-screen 0 1280x1400x24\" ";
}

struct Region {
    int x0, y0, x1, y1;  // pixels from the bottom-left, inclusive-exclusive
};

Region RegionOf(const Engine::UI::Rect& r, float shrink = 0.0f) {
    return {int(r.x + r.width * shrink), int(r.y + r.height * shrink), int(r.x + r.width * (1 - shrink)),
            int(r.y + r.height * (1 - shrink))};
}

Region Around(Engine::Vector3 p, int half) {
    return {int(p.x) - half, int(p.y) - half, int(p.x) + half, int(p.y) + half};
}

// Share of the pixels in `region` that `match` accepts.
double Share(const VarnikTest::PngImage& image, Region r, const std::function<bool(const uint8_t*)>& match) {
    r.x0 = std::clamp(r.x0, 0, image.width);
    r.x1 = std::clamp(r.x1, 0, image.width);
    r.y0 = std::clamp(r.y0, 0, image.height);
    r.y1 = std::clamp(r.y1, 0, image.height);
    long hits = 0, all = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++all)
            if (match(image.At(x, y))) ++hits;
    return all ? double(hits) / double(all) : 0.0;
}

std::function<bool(const uint8_t*)> Near(const Engine::UI::Color& c, int tolerance) {
    const int r = int(c.r * 255), g = int(c.g * 255), b = int(c.b * 255);
    return [=](const uint8_t* p) {
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    };
}

std::array<int, 3> MedianColor(const VarnikTest::PngImage& image, Region r) {
    std::array<std::vector<int>, 3> channels;
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, image.height); ++y)
        for (int x = std::max(r.x0, 0); x < std::min(r.x1, image.width); ++x)
            for (int c = 0; c < 3; ++c) channels[c].push_back(image.At(x, y)[c]);
    std::array<int, 3> median{};
    for (int c = 0; c < 3; ++c) {
        auto& v = channels[c];
        if (v.empty()) continue;
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        median[c] = v[v.size() / 2];
    }
    return median;
}

int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

Engine::UI::Rect ScreenRectOf(Engine::Component& ui) {
    if (auto* canvas = Engine::UI::Canvas::RootOf(ui.GetGameObject())) canvas->UpdateLayout();
    return Engine::UI::Canvas::WorldRectOf(*ui.GetGameObject().GetRectTransform());
}

template <class T>
T* Find(App::GameSession& session) {
    for (auto& root : session.GetRuntime().GetScene().Roots())
        if (auto* found = root->GetComponentInChildren<T>()) return found;
    return nullptr;
}

// Writes frame `frames` of the program, with `args`, to a PNG and reads it back.
VarnikTest::PngImage Screenshot(const VarnikTest::TempDir& dir, long frames, const std::string& args, int display) {
    const fs::path shot = dir.path / "shot.png";
    auto run = VarnikTest::RunGame(
        "--window 720x1280 --seed 1 --frames " + std::to_string(frames) + " --screenshot " + shot.string() + " " + args,
        dir.path, Xvfb(display));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Kept for a look when a check fails.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::error_code ignored;
    fs::copy_file(shot, fs::temp_directory_path() / (std::string("varnik-") + test->name() + ".png"),
                  fs::copy_options::overwrite_existing, ignored);
    auto image = VarnikTest::PngImage::Load(shot.string());
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 1280);
    return image;
}

TEST(WindowRenderTest, TheMainMenuShowsBothUpgradeButtonsAndTheLevelLabel) {
    VarnikTest::TempDir dir;
    const long frames = 20;
    auto image = Screenshot(dir, frames, "--save " + (dir.path / "menu.db").string(), 120);
    ASSERT_FALSE(image.Empty());

    Testing::HeadlessWorld world;
    world.Start();
    world.Step(frames);
    auto& screen = world.Resolve<UpgradeScreenUI>();
    int buttons = 0;
    for (auto& ref : screen.Buttons()) {
        UpgradeButtonUI* button = ref.Get();
        if (!button || !button->GetGameObject().ActiveInHierarchy()) continue;
        ++buttons;
        // The card stands out from what lies around it, and its title is written on it.
        const auto rect = ScreenRectOf(*button->_button);
        const Region inside = RegionOf(rect, 0.15f);
        const Region outside{int(rect.x) - 24, int(rect.y) - 24, int(rect.x) - 4, int(rect.y + rect.height)};
        const auto card = MedianColor(image, inside), around = MedianColor(image, outside);
        EXPECT_GT(Distance(card, around), 40) << button->GetGameObject().Name() << " does not stand out";
        ASSERT_TRUE(button->_titleTextMesh);
        EXPECT_GT(Share(image, RegionOf(ScreenRectOf(*button->_titleTextMesh)),
                        Near(button->_titleTextMesh->DrawColor(), 50)),
                  0.02)
            << "no title on " << button->GetGameObject().Name();
    }
    EXPECT_EQ(buttons, 2);

    auto* level = Find<LevelLabelUI>(world.Session());
    ASSERT_TRUE(level && level->_textMesh);
    const Region label = RegionOf(ScreenRectOf(*level->_textMesh));
    EXPECT_GT(Share(image, label, Near(level->_textMesh->DrawColor(), 50)), 0.02) << "no text in the level label";
}

TEST(WindowRenderTest, AShootStageShowsTheTubeAGateNumberAndTheMoneyLabel) {
    VarnikTest::TempDir dir;
    const fs::path save = dir.path / "shoot.db";
    auto prepare = [](Engine::IKeyValueStore& store) { store.SetInt("LEVELINDEX", 5); };  // level 6: gates
    { prepare(*Engine::SqliteKeyValueStore::Open(save)); }

    // Where the bot is a little into the shoot stage, headless.
    Engine::MemoryKeyValueStore memory;
    prepare(memory);
    Testing::HeadlessWorld world(&memory);
    world.Start();
    App::Autoplay bot(world.Session(), world.input);
    auto inShoot = [&] {
        if (world.Resolve<GameStateMachine>().CurrentState() != GameStateMachine::State::Game) return false;
        auto* stage = world.Resolve<LevelStagesTransitionService>().CurrentStage();
        return stage && stage->Type() == LevelStageType::Shoot;
    };
    long frames = 0;
    for (; frames < 20000 && !inShoot(); ++frames) {
        bot.Frame();
        world.Step();
    }
    ASSERT_TRUE(inShoot());
    for (int i = 0; i < 60; ++i, ++frames) {
        bot.Frame();
        world.Step();
    }
    ASSERT_TRUE(inShoot());

    auto image = Screenshot(dir, frames, "--autoplay --save " + save.string(), 160);
    ASSERT_FALSE(image.Empty());
    const Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_TRUE(camera);

    // The tube: below and around its centre the picture is not the track or the sky.
    Character* tube = world.Resolve<CharacterContainerService>().Character();
    auto* body = tube->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(body);
    // The tube's body is white and grey, where the track is pink and the sky blue.
    const Engine::Vector3 tubeAt =
        camera->WorldToScreenPoint(body->GetTransform().Position() + Engine::Vector3(0, 1.4f, 0));
    ASSERT_GT(tubeAt.z, 0);
    const auto whitish = [](const uint8_t* p) {
        return p[0] > 150 && std::abs(p[0] - p[1]) < 30 && std::abs(p[1] - p[2]) < 30;
    };
    EXPECT_GT(Share(image, Around(tubeAt, 30), whitish), 0.2) << "no tube at " << tubeAt.x << "," << tubeAt.y;

    // A gate number in view.
    int numbers = 0;
    for (auto* gate : world.Resolve<LevelStagesTransitionService>()
                          .CurrentStage()
                          ->GetGameObject()
                          .GetComponentsInChildren<GateProps>()) {
        Engine::TextMesh* text = gate->Presenter()._valueTextMesh.Get();
        if (!text || text->text.empty() || !gate->GetGameObject().ActiveInHierarchy()) continue;
        const Engine::Vector3 at = camera->WorldToScreenPoint(text->GetTransform().Position());
        if (at.z <= 0 || at.x < 0 || at.x > 720 || at.y < 0 || at.y > 1280) continue;
        const Engine::UI::Color color(text->color.x, text->color.y, text->color.z, 1);
        if (Share(image, Around(at, 14), Near(color, 60)) > 0.05) ++numbers;
    }
    EXPECT_GT(numbers, 0) << "no gate number on screen";

    auto* money = Find<MoneyLabelUI>(world.Session());
    ASSERT_TRUE(money && money->_textMesh);
    EXPECT_GT(Share(image, RegionOf(ScreenRectOf(*money->_textMesh)), Near(money->_textMesh->DrawColor(), 50)), 0.02)
        << "no money label";
}

// The scene drawn at half size and stretched looks like the full-size one, softer at the edges,
// while the UI over it is drawn as before: the level label's pixels match.
TEST(WindowRenderTest, AHalfRenderScaleDrawsTheSamePictureAndKeepsTheUiSharp) {
    VarnikTest::TempDir dir;
    const long frames = 20;
    const std::string save = "--save " + (dir.path / "menu.db").string();
    auto full = Screenshot(dir, frames, save, 200);
    auto half = Screenshot(dir, frames, save + " --render-scale 0.5", 220);
    ASSERT_FALSE(full.Empty());
    ASSERT_FALSE(half.Empty());
    const auto differ = [](const uint8_t* a, const uint8_t* b, int by) {
        return std::abs(a[0] - b[0]) > by || std::abs(a[1] - b[1]) > by || std::abs(a[2] - b[2]) > by;
    };
    auto shareDiffering = [&](Region r, int by) {
        long hits = 0, all = 0;
        for (int y = std::max(r.y0, 0); y < std::min(r.y1, full.height); ++y)
            for (int x = std::max(r.x0, 0); x < std::min(r.x1, full.width); ++x, ++all)
                hits += differ(full.At(x, y), half.At(x, y), by);
        return all ? double(hits) / double(all) : 1.0;
    };
    EXPECT_LT(shareDiffering({0, 0, full.width, full.height}, 40), 0.04) << "the half-size scene looks different";
    EXPECT_GT(shareDiffering({0, 0, full.width, full.height}, 2), 0.001) << "the scale made no difference at all";

    Testing::HeadlessWorld world;
    world.Start();
    world.Step(frames);
    auto* level = Find<LevelLabelUI>(world.Session());
    ASSERT_TRUE(level && level->_textMesh);
    // The label's own pixels (white glyphs) stay as they were; what shows between them is the
    // scene, which the scale does soften.
    const Region label = RegionOf(ScreenRectOf(*level->_textMesh));
    long glyph = 0, changed = 0;
    for (int y = std::max(label.y0, 0); y < std::min(label.y1, full.height); ++y)
        for (int x = std::max(label.x0, 0); x < std::min(label.x1, full.width); ++x) {
            const uint8_t* p = full.At(x, y);
            if (p[0] < 235 || p[1] < 235 || p[2] < 235) continue;
            ++glyph;
            changed += differ(p, half.At(x, y), 12);
        }
    ASSERT_GT(glyph, 50) << "no white glyphs found in the level label";
    EXPECT_LT(double(changed) / double(glyph), 0.01) << "the level label lost its edges";
}

// Each environment of the data, in the first level that names it: the frame shows its sky, its
// bottom colour rising to its top colour over the top of the screen, wherever the scene leaves
// the background free.
TEST(WindowRenderTest, EachEnvironmentPaintsItsOwnSkyBehindTheScene) {
    std::ifstream listFile(VARNIK_SOURCE_DIR "/data/config/levels_storage.json");
    const auto levelFiles = nlohmann::json::parse(listFile).at("_levels");
    std::ifstream environmentsFile(VARNIK_SOURCE_DIR "/data/config/environments.json");
    const auto environments = nlohmann::json::parse(environmentsFile).at("_environments");
    auto color = [](const nlohmann::json& c) {
        return std::array<float, 3>{c[0].get<float>() * 255, c[1].get<float>() * 255, c[2].get<float>() * 255};
    };
    int display = 240;
    for (size_t e = 0; e < environments.size(); ++e) {
        const std::string name = environments[e].at("_name");
        int index = -1;
        for (size_t i = 0; i < levelFiles.size() && index < 0; ++i) {
            std::ifstream in(std::string(VARNIK_SOURCE_DIR "/data/") + levelFiles[i].get<std::string>());
            const std::string named = nlohmann::json::parse(in).at("components").at(0).value("_environment", "");
            if (named == name || (named.empty() && e == 0)) index = int(i);
        }
        if (index < 0) continue;  // no level plays it
        VarnikTest::TempDir dir;
        const fs::path save = dir.path / "sky.db";
        { Engine::SqliteKeyValueStore::Open(save)->SetInt("LEVELINDEX", index); }
        auto image = Screenshot(dir, 20, "--save " + save.string(), display += 2);
        ASSERT_FALSE(image.Empty());
        const auto top = color(environments[e].at("_skyTop")), bottom = color(environments[e].at("_skyBottom"));
        // The bottom colour up to the band at the top, and in the band the rise to the top colour.
        const float share = Engine::Gl::SceneRenderer::SkyShare;
        long sky = 0, band = 0, bandPixels = 0;
        for (int y = 0; y < image.height; ++y) {
            const float t = (float(y) + 0.5f) / float(image.height);
            const float u = std::clamp((t - (1.0f - share)) / share, 0.0f, 1.0f), k = u * u * (3.0f - 2.0f * u);
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = image.At(x, y);
                bool near = true;
                for (int c = 0; c < 3; ++c)
                    near = near && std::abs(float(p[c]) - (bottom[c] + (top[c] - bottom[c]) * k)) <= 6.0f;
                sky += near;
                if (u > 0.0f) band += near, ++bandPixels;
            }
        }
        // About a third of the frame on every shipped level and half the band: a flat background
        // would match only the rows where the rise passes its colour.
        EXPECT_GT(double(sky) / double(image.width * image.height), 0.15)
            << name << " (level " << index + 1 << "): no sky of its own";
        EXPECT_GT(double(band) / double(bandPixels), 0.3) << name << " (level " << index + 1 << "): no rise to the top";
    }
}

}  // namespace
