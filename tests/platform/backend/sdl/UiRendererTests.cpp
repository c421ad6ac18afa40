#include "platform/backend/gl/GlApi.h"
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/backend/sdl/GlTestContext.h"
#include "platform/backend/ui/FontAtlas.h"
#include "platform/backend/ui/StbTruetypeRasterizer.h"
#include "platform/backend/ui/UiRenderer.h"
#include "platform/gui/Gui.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpriteArt.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEffect.h"

using namespace Engine;
using Engine::UI::Color;

namespace {

struct Pixel {
    int r, g, b, a;
    bool Near(int er, int eg, int eb, int tolerance = 12) const {
        return std::abs(r - er) <= tolerance && std::abs(g - eg) <= tolerance && std::abs(b - eb) <= tolerance;
    }
};

std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// Cards as a game adds them to the sprites: the default emblem on a warm, a blue and a green slab.
void AddTestCards() {
    UI::SpriteArt::AddCard("card_red", {{0.95f, 0.36f, 0.26f}});
    UI::SpriteArt::AddCard(
        "card_blue", {{0.20f, 0.56f, 0.98f}, {UI::CardArt::Polygon({{-0.9f, 0.7f}, {-0.9f, -0.7f}, {0.9f, 0.0f}})}});
    UI::SpriteArt::AddCard("card_green",
                           {{0.22f, 0.74f, 0.36f}, {UI::CardArt::Ring(0.9f, 0.7f), UI::CardArt::Disc(0.2f)}});
}

// A small canvas on a half-size phone (canvas scale 0.5) in an offscreen window, cleared to
// black, with the pixels read back after each frame.
class UiRendererTest : public ::testing::Test {
protected:
    static constexpr int Width = 360, Height = 640;

    void SetUp() override {
        window = VarnikTest::OpenGlTestWindow(Width, Height);
        ASSERT_TRUE(window);
        AddTestCards();
        renderer = std::make_unique<Gl::UiRenderer>();
        canvasObject = GameObject::CreateUI("Canvas");
        canvas = canvasObject->AddComponent<UI::Canvas>();
    }
    void TearDown() override {
        scene.Clear();
        renderer.reset();
    }

    // Bottom-left anchored, so that numbers read as canvas units from the corner.
    GameObject* Box(const char* name, Vector2 position, Vector2 size, GameObject* parent = nullptr) {
        auto* go = GameObject::CreateUI(name, parent ? parent : canvasObject);
        auto* rt = go->GetRectTransform();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return go;
    }
    UI::Image* ImageAt(const char* name, Vector2 position, Vector2 size, Color color, GameObject* parent = nullptr) {
        auto* image = Box(name, position, size, parent)->AddComponent<UI::Image>();
        image->color = color;
        return image;
    }
    UI::Rect PixelRect(Component& c) { return canvas->RectOf(*c.GetGameObject().GetRectTransform()); }

    void Draw(const Camera* camera = nullptr, Vector4 clear = {0, 0, 0, 1}) {
        glViewport(0, 0, Width, Height);
        glClearColor(clear.x, clear.y, clear.z, clear.w);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->Render(scene, camera, Width, Height);
        int w = 0, h = 0;
        window->ReadPixels(rgba, w, h);
        ASSERT_EQ(w, Width);
        ASSERT_EQ(h, Height);
    }
    // Screen pixels from the bottom-left, as canvas rects are.
    Pixel At(float x, float y) const {
        const int px = std::clamp(int(x), 0, Width - 1), py = std::clamp(int(y), 0, Height - 1);
        const uint8_t* p = &rgba[(size_t(Height - 1 - py) * Width + size_t(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels in a region brighter than `level` in any channel.
    int LitPixels(const UI::Rect& r, int level = 60) const {
        int lit = 0;
        for (int y = int(r.yMin()); y < int(std::ceil(r.yMax())); ++y)
            for (int x = int(r.xMin()); x < int(std::ceil(r.xMax())); ++x) {
                const Pixel p = At(float(x), float(y));
                lit += std::max({p.r, p.g, p.b}) > level;
            }
        return lit;
    }

    std::unique_ptr<Sdl::Window> window;
    Scene scene;
    Current<Scene>::Scope sceneScope{&scene};
    UI::Screen screen{Width, Height};
    Current<UI::Screen>::Scope screenScope{&screen};
    std::unique_ptr<Gl::UiRenderer> renderer;
    GameObject* canvasObject = nullptr;
    UI::Canvas* canvas = nullptr;
    std::vector<uint8_t> rgba;
};

TEST_F(UiRendererTest, ImagesTextsGroupsAndEffectsLandOnTheirRects) {
    ASSERT_NEAR(canvas->ScaleFactor(), 0.5f, 1e-5f);
    auto* blue = ImageAt("Blue", {40, 40}, {200, 120}, {0.1f, 0.3f, 0.9f, 1});
    auto* faded = Box("Faded", {300, 40}, {200, 120});
    faded->AddComponent<UI::CanvasGroup>()->alpha = 0.5f;
    auto* fadedImage = ImageAt("White", {0, 0}, {200, 120}, Color::White(), faded);
    auto* red = ImageAt("Red", {40, 240}, {200, 120}, {1, 0, 0, 1});
    auto* effect = red->GetGameObject().AddComponent<UI::UIEffect>();
    effect->effectFactor = 1.0f;
    auto* text = Box("Label", {40, 600}, {640, 120})->AddComponent<UI::Text>();
    text->text = "Level 12";
    text->fontSize = 80;
    text->alignment = UI::TextAnchor::MiddleLeft;
    Draw();

    // Inside the rect the hit test uses, one pixel in from each edge, the colour; one out, none.
    const UI::Rect r = PixelRect(*blue);
    for (Vector2 inside : {r.Min() + Vector2(1), r.Max() - Vector2(1), r.Center()})
        EXPECT_TRUE(At(inside.x, inside.y).Near(26, 77, 230, 3)) << At(inside.x, inside.y);
    for (Vector2 outside : {r.Min() - Vector2(1), r.Max() + Vector2(1)})
        EXPECT_TRUE(At(outside.x, outside.y).Near(0, 0, 0, 0)) << At(outside.x, outside.y);

    const Vector2 f = PixelRect(*fadedImage).Center();
    EXPECT_TRUE(At(f.x, f.y).Near(128, 128, 128, 3)) << "half-faded white over black: " << At(f.x, f.y);

    // Desaturated red is grey: its brightness, 0.299 of full.
    const Vector2 g = PixelRect(*red).Center();
    EXPECT_TRUE(At(g.x, g.y).Near(76, 76, 76, 3)) << At(g.x, g.y);
    effect->SetEnabled(false);
    Draw();
    EXPECT_TRUE(At(g.x, g.y).Near(255, 0, 0, 3)) << "the effect switched off: " << At(g.x, g.y);

    // Text: ink in the left part of its rect, none to the right of it nor above the canvas rect.
    const UI::Rect t = PixelRect(*text);
    const float inkWidth = text->PreferredSize().x * canvas->ScaleFactor();
    EXPECT_GT(LitPixels({t.x, t.y, inkWidth, t.height}), 150);
    EXPECT_EQ(LitPixels({t.x + inkWidth + 2, t.y, t.width - inkWidth - 2, t.height}), 0);
    EXPECT_EQ(LitPixels({0, t.yMax() + 1, float(Width), float(Height) - t.yMax() - 1}), 0);
    EXPECT_GT(renderer->LastStats().drawCalls, 0);
    EXPECT_EQ(renderer->LastStats().graphics, 4);
}

TEST_F(UiRendererTest, SpritesSlicesAndFillsCoverTheRightPartOfTheirRect) {
    struct Case {
        const char* name;
        const char* sprite;
        UI::Image::Type type;
        UI::Image::FillMethod method;
        int origin;
        float amount;
        Vector2 filled, empty;  // points as fractions of the rect
    } cases[] = {
        // Rounded: the middle is painted, the very corner is not.
        {"sliced button", "button", UI::Image::Type::Sliced, {}, 0, 1, {0.5f, 0.5f}, {0.005f, 0.99f}},
        {"stretched panel", "panel", UI::Image::Type::Simple, {}, 0, 1, {0.5f, 0.5f}, {0.005f, 0.005f}},
        {"disc", "circle", UI::Image::Type::Simple, {}, 0, 1, {0.5f, 0.5f}, {0.03f, 0.97f}},
        {"ring", "ring", UI::Image::Type::Simple, {}, 0, 1, {0.5f, 0.96f}, {0.5f, 0.5f}},
        {"left half",
         "",
         UI::Image::Type::Filled,
         UI::Image::FillMethod::Horizontal,
         0,
         0.5f,
         {0.25f, 0.5f},
         {0.75f, 0.5f}},
        {"top third",
         "",
         UI::Image::Type::Filled,
         UI::Image::FillMethod::Vertical,
         1,
         0.33f,
         {0.5f, 0.85f},
         {0.5f, 0.5f}},
        // From the bottom, clockwise (a clock's hand from six to nine): the lower left quarter.
        {"radial quarter",
         "",
         UI::Image::Type::Filled,
         UI::Image::FillMethod::Radial360,
         0,
         0.25f,
         {0.2f, 0.3f},
         {0.8f, 0.3f}},
        {"radial three quarters",
         "",
         UI::Image::Type::Filled,
         UI::Image::FillMethod::Radial360,
         0,
         0.75f,
         {0.8f, 0.8f},
         {0.8f, 0.2f}},
    };
    // Two rows of four.
    std::vector<UI::Image*> images;
    for (const Case& c : cases) {
        const size_t i = images.size();
        auto* image = ImageAt(c.name, {20.0f + float(i % 4) * 170.0f, 200.0f + float(i / 4) * 400.0f}, {160, 160},
                              Color::White());
        image->sprite = c.sprite;
        image->type = c.type;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        images.push_back(image);
    }
    Draw();
    for (size_t i = 0; i < images.size(); ++i) {
        const Case& c = cases[i];
        const UI::Rect r = PixelRect(*images[i]);
        const Pixel in = At(r.x + r.width * c.filled.x, r.y + r.height * c.filled.y);
        const Pixel out = At(r.x + r.width * c.empty.x, r.y + r.height * c.empty.y);
        EXPECT_GT(in.r, 200) << c.name << " should be painted at the first point: " << in;
        EXPECT_LT(out.r, 40) << c.name << " should be empty at the second point: " << out;
    }
}

TEST_F(UiRendererTest, PanelsPlainMiddlesMeetTheirFramesWithoutSeams) {
    // A nine-slice's middle and the straight parts of its frame are drawn without the picture,
    // the rest with it: across and up the middle the panel must be one colour from rim to rim,
    // that of the picture's middle (tint, effect and all).
    struct Case {
        const char* sprite;
        Color color;
        float grey;
        Vector2 size;
    } cases[] = {
        {"panel", {0.16f, 0.13f, 0.24f, 1}, 0, {300, 220}},
        {"panel", {0.98f, 0.45f, 0.65f, 0.35f}, 0, {720, 52}},  // a bar, its frame squeezed
        {"button", {0.2f, 0.6f, 0.9f, 0.85f}, 0.5f, {168, 168}},
    };
    // Twice over: the first frame draws everything with one program, later ones take cheaper paths.
    for (const char* frame : {"the first frame", "a later frame"})
        for (const Case& c : cases) {
            SCOPED_TRACE(frame);
            scene.Clear();
            canvasObject = GameObject::CreateUI("Canvas");
            canvas = canvasObject->AddComponent<UI::Canvas>();
            UI::Image* panel = ImageAt(c.sprite, {20, 40}, c.size, c.color);
            panel->sprite = c.sprite;
            panel->type = UI::Image::Type::Sliced;
            if (c.grey > 0.0f) panel->GetGameObject().AddComponent<UI::UIEffect>()->effectFactor = c.grey;
            Draw(nullptr, {0.5f, 0.5f, 0.5f, 1});
            const UI::Rect r = PixelRect(*panel);
            const Pixel centre = At(r.Center().x, r.Center().y);
            // The picture's middle is white: the tint (greyed) over the grey background.
            const float grey = c.color.Grayscale();
            const Color tint = Color::Lerp(c.color, Color(grey, grey, grey, c.color.a), c.grey);
            const auto expect = [&](float v) {
                return int(std::lround((v * c.color.a + 0.5f * (1 - c.color.a)) * 255));
            };
            EXPECT_TRUE(centre.Near(expect(tint.r), expect(tint.g), expect(tint.b), 3)) << c.sprite << ": " << centre;
            for (int axis = 0; axis < 2; ++axis) {
                const int length = int(axis ? r.height : r.width);
                const auto at = [&](int i) {
                    return axis ? At(r.Center().x, r.y + float(i) + 0.5f) : At(r.x + float(i) + 0.5f, r.Center().y);
                };
                for (int i = 3; i < length - 3; ++i) {
                    const Pixel p = at(i);
                    if (!p.Near(centre.r, centre.g, centre.b, 2)) {
                        ADD_FAILURE() << c.sprite << ": a seam at " << i << (axis ? " up" : " across") << ": " << p
                                      << " against " << centre;
                        break;
                    }
                }
            }
        }
}

TEST_F(UiRendererTest, CoinIsGoldAndUnaffordableCardGreysOut) {
    auto* coin = ImageAt("Coin", {40, 40}, {200, 200}, {1.0f, 0.84f, 0.25f, 1});
    coin->sprite = "coin";
    auto* card = ImageAt("Card", {300, 40}, {260, 280}, Color::White());
    card->sprite = "card_red";
    Draw();
    const Vector2 c = PixelRect(*coin).Center();
    const Pixel gold = At(c.x + 20, c.y - 20);
    EXPECT_GT(gold.r, 180);
    EXPECT_GT(gold.r, gold.g);
    EXPECT_GT(gold.g, gold.b + 60) << gold;
    const Vector2 k = PixelRect(*card).Center();
    const Pixel warm = At(k.x + 40, k.y - 60);
    EXPECT_GT(warm.r, warm.b + 80) << "the power card is red: " << warm;

    auto* effect = card->GetGameObject().AddComponent<UI::UIEffect>();
    effect->effectFactor = 1.0f;
    effect->colorFactor = 0.25f;
    Draw();
    const Pixel grey = At(k.x + 40, k.y - 60);
    EXPECT_LE(std::max({grey.r, grey.g, grey.b}) - std::min({grey.r, grey.g, grey.b}), 3) << grey;
    EXPECT_LT(grey.r, warm.r);
}

TEST_F(UiRendererTest, WorldTextShowsAtItsProjectedPointOnlyInFrontOfTheCamera) {
    auto* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    auto* labelObject = GameObject::Create("Gate");
    labelObject->GetTransform().SetPosition({1.5f, 1.0f, 10.0f});
    auto* label = labelObject->AddComponent<TextMesh>();
    label->text = "+25";
    label->characterSize = 1.0f;
    label->color = {0.2f, 1.0f, 0.3f, 1.0f};

    Draw(camera);
    const Vector3 p = camera->WorldToScreenPoint(labelObject->GetTransform().Position());
    ASSERT_GT(p.z, 0);
    // One world unit at 10 units with a 60 degree view is about 55 pixels of a 640 pixel screen.
    const float line = 640.0f / (2.0f * 10.0f * std::tan(30.0f * Math::Deg2Rad));
    int green = 0, dark = 0;
    for (int y = int(p.y - line); y < int(p.y + line); ++y)
        for (int x = int(p.x - 2 * line); x < int(p.x + 2 * line); ++x) {
            const Pixel px = At(float(x), float(y));
            green += px.g > 200 && px.r < 120;
            dark += px.Near(13, 13, 20, 10);
        }
    EXPECT_GT(green, 100);
    EXPECT_EQ(renderer->LastStats().worldTexts, 1);
    EXPECT_EQ(LitPixels({0, 0, float(Width), p.y - line}), 0) << "nothing far below the label";

    // Over a light background the outline shows around the letters.
    Draw(camera, {0.8f, 0.8f, 0.8f, 1});
    dark = 0;
    for (int y = int(p.y - line); y < int(p.y + line); ++y)
        for (int x = int(p.x - 2 * line); x < int(p.x + 2 * line); ++x)
            dark += At(float(x), float(y)).Near(13, 13, 20, 12);
    EXPECT_GT(dark, 50);

    // Behind the camera it is not drawn at all, though its mirrored projection is on screen.
    labelObject->GetTransform().SetPosition({-1.5f, -1.0f, -10.0f});
    Draw(camera);
    EXPECT_EQ(LitPixels({0, 0, float(Width), float(Height)}), 0);
    EXPECT_EQ(renderer->LastStats().worldTexts, 0);
}

TEST_F(UiRendererTest, GuiLabelsCountFromTheTopLeftAndDrawOverTheCanvas) {
    struct Drawer : IGuiDrawer {
        void OnGUI() override {
            GuiStyle style;
            style.fontSize = 24;
            Gui::Label({10, 10, 200, 40}, "60 FPS", style);
        }
    } drawer;
    Gui gui;
    Current<Gui>::Scope guiScope(&gui);
    Gui::Register(drawer);
    ImageAt("Backdrop", {0, 0}, {720, 1280}, {0.1f, 0.1f, 0.4f, 1});
    Draw();
    EXPECT_EQ(renderer->LastStats().guiLabels, 1);
    // Top-left 10..210 x 10..50 from the top is 590..630 from the bottom.
    EXPECT_GT(LitPixels({10, 590, 200, 40}, 150), 40);
    EXPECT_EQ(LitPixels({10, 10, 200, 40}, 150), 0);
    EXPECT_TRUE(At(300, 320).Near(26, 26, 102, 2));
    Gui::Unregister(drawer);
}

TEST_F(UiRendererTest, GlyphsSpillOntoNewAtlasPagesAndStillDraw) {
    // Big glyphs fill a page quickly; the last ones land on a later page.
    Gl::FontAtlas& fonts = renderer->Fonts();
    Gl::Font& big = fonts.GetFont("DejaVuSans", true, 250);
    for (char c = '0'; c <= 'z' && fonts.PageCount() < 3; ++c) fonts.Rasterized(big, uint32_t(c));
    ASSERT_GE(fonts.PageCount(), 2);
    auto* text = Box("Big", {0, 0}, {720, 600})->AddComponent<UI::Text>();
    text->text = "0z";  // the first glyph on page 0, the last on a later one
    text->fontSize = 500;
    text->bold = true;
    text->alignment = UI::TextAnchor::MiddleLeft;
    Draw();
    // Glyphs on two pages still go out in one draw: the batch binds both pages at once.
    EXPECT_EQ(renderer->LastStats().drawCalls, 1);
    const UI::Rect r = PixelRect(*text);
    EXPECT_GT(LitPixels({r.x + float(big.GetGlyph('0').advance), r.y, 200, r.height}), 2000);

    // The same frame from a fresh atlas, where both glyphs sit on page 0, is the same picture.
    const std::vector<uint8_t> spilled = rgba;
    renderer = std::make_unique<Gl::UiRenderer>();
    Draw();
    ASSERT_EQ(renderer->Fonts().PageCount(), 1);
    size_t differing = 0;
    for (size_t i = 0; i < rgba.size(); ++i) differing += std::abs(int(rgba[i]) - int(spilled[i])) > 2;
    EXPECT_EQ(differing, 0u);
}

TEST_F(UiRendererTest, SpritesAndTextsOfAFrameTakeOneDraw) {
    // Cards as the upgrade screen has them: a sprite, then its label, again and again. The
    // sprites sit on the atlas's sprite layers and the labels' glyphs on a font page.
    auto card = [&](const char* sprite, float y) {
        auto* image = ImageAt(sprite, {20, y}, {160, 120}, Color::White());
        image->sprite = sprite;
        auto* label = Box("Label", {200, y}, {500, 120})->AddComponent<UI::Text>();
        label->text = sprite;
        label->fontSize = 40;
        return image;
    };
    UI::Image* coin = card("coin", 40);
    coin->color = {1.0f, 0.84f, 0.25f, 1};
    float y = 40;
    for (const char* name : {"button", "circle", "ring", "panel", "card_blue"}) card(name, y += 150);
    UI::Image* power = card("card_red", 940);
    Draw();
    EXPECT_EQ(renderer->LastStats().drawCalls, 1) << "seven sprites and a font page";
    // Each quad samples its own picture: the coin is gold and the power card red.
    const Pixel gold = At(PixelRect(*coin).Center().x + 10, PixelRect(*coin).Center().y - 10);
    EXPECT_GT(gold.g, gold.b + 60) << gold;
    const Pixel red = At(PixelRect(*power).Center().x + 20, PixelRect(*power).Center().y - 30);
    EXPECT_GT(red.r, red.b + 80) << red;

    // More sprites than a draw could once bind textures: still one draw, each its own picture.
    UI::Image* range = card("card_green", 1090);
    Draw();
    EXPECT_EQ(renderer->LastStats().drawCalls, 1);
    const Pixel stillRed = At(PixelRect(*power).Center().x + 20, PixelRect(*power).Center().y - 30);
    EXPECT_TRUE(stillRed.Near(red.r, red.g, red.b, 2)) << stillRed;
    const Pixel rangeCard = At(PixelRect(*range).Center().x + 20, PixelRect(*range).Center().y - 30);
    EXPECT_FALSE(rangeCard.Near(red.r, red.g, red.b, 30)) << "the range card drew the power card's picture";
}

TEST_F(UiRendererTest, TheAtlasStaysWithinItsPagesAndFontsWhileWorldTextsPassThroughSizes) {
    auto* text = Box("Big", {0, 0}, {720, 600})->AddComponent<UI::Text>();
    text->text = "0z";
    text->fontSize = 500;
    text->bold = true;
    text->alignment = UI::TextAnchor::MiddleLeft;
    Draw();
    const std::vector<uint8_t> fresh = rgba;
    Gl::FontAtlas& fonts = renderer->Fonts();
    const int openAtStart = fonts.FontCount();

    // A label coming closer: a larger size every frame, each filling the pages with big glyphs.
    for (int size = 100; size < 256; ++size) {
        fonts.BeginFrame();
        Gl::Font& font = fonts.GetFont("DejaVuSans", true, size);
        for (char c : {'4', '8'}) fonts.Rasterized(font, uint32_t(c));
        ASSERT_LE(fonts.PageCount(), Gl::FontAtlas::MaxPages) << size;
    }
    // The text drawn all along is still drawn right, from glyphs placed again where needed.
    Draw();
    size_t differing = 0;
    for (size_t i = 0; i < rgba.size(); ++i) differing += std::abs(int(rgba[i]) - int(fresh[i])) > 2;
    EXPECT_EQ(differing, 0u);
    EXPECT_LE(fonts.PageCount(), Gl::FontAtlas::MaxPages + 1) << "one frame may take a page more";

    // A crowded frame, many big labels at once, takes a page beyond the cap; it goes after.
    fonts.BeginFrame();
    for (int size = 200; size < 256 && fonts.PageCount() <= Gl::FontAtlas::MaxPages; ++size)
        for (char c = '0'; c <= '9'; ++c) fonts.Rasterized(fonts.GetFont("DejaVuSans", true, size), uint32_t(c));
    ASSERT_GT(fonts.PageCount(), Gl::FontAtlas::MaxPages);
    Draw();
    Draw();
    EXPECT_LE(fonts.PageCount(), Gl::FontAtlas::MaxPages);
    for (size_t i = 0; i < rgba.size(); ++i) differing += std::abs(int(rgba[i]) - int(fresh[i])) > 2;
    EXPECT_EQ(differing, 0u);

    // Sizes no longer asked for are closed after a while; the one on screen stays.
    EXPECT_GT(fonts.FontCount(), openAtStart + int(Gl::FontAtlas::IdleFrames) / 2) << "the sizes of the last frames";
    for (uint64_t frame = 0; frame <= 2 * Gl::FontAtlas::IdleFrames; ++frame) Draw();
    EXPECT_LE(fonts.FontCount(), openAtStart);
    EXPECT_GT(LitPixels(PixelRect(*text)), 2000);
}

TEST(UiSprites, APaintedSpriteReadsBackFromTheCacheWholeAndADamagedFileIsPaintedAgain) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("varnik-sprites-" + std::to_string(std::random_device{}()));
    const fs::path folder = root / "sprites-test";
    auto same = [](const Gl::SpriteLibrary::Picture& a, const Gl::SpriteLibrary::Picture& b) {
        return a.width == b.width && a.height == b.height && a.rgba == b.rgba && a.texelsPerUnit == b.texelsPerUnit &&
               std::equal(std::begin(a.border), std::end(a.border), std::begin(b.border));
    };
    AddTestCards();
    EXPECT_EQ(Gl::SpriteLibrary::Paint("card_red").width, 256) << "a card, not the plain rectangle";
    for (const char* name : {"button", "coin", "card_red", "some/odd ../name"}) {
        SCOPED_TRACE(name);
        const Gl::SpriteLibrary::Picture painted = Gl::SpriteLibrary::Paint(name);
        EXPECT_TRUE(same(Gl::SpriteLibrary::PaintCached(name, folder), painted));
        ASSERT_TRUE(fs::is_directory(folder));
        EXPECT_TRUE(same(Gl::SpriteLibrary::PaintCached(name, folder), painted)) << "read back";
    }
    // Cut short, or another file altogether: painted again, and stored whole again.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 4u);
    for (const fs::path& file : files) fs::resize_file(file, fs::file_size(file) / 2);
    std::ofstream(files[0], std::ios::trunc) << "not a picture";
    for (const char* name : {"button", "coin", "card_red", "some/odd ../name"})
        EXPECT_TRUE(same(Gl::SpriteLibrary::PaintCached(name, folder), Gl::SpriteLibrary::Paint(name))) << name;
    for (const fs::path& file : files) EXPECT_GT(fs::file_size(file), 128u * 128u * 4u) << file;
    fs::remove_all(root);
}

// The browser build draws text with stb_truetype: its metrics and glyph boxes must match the
// desktop's SDL_ttf closely, or labels would be laid out and placed differently there.
TEST_F(UiRendererTest, TheBrowsersRasteriserMeasuresAndPlacesGlyphsAsTheDesktopOne) {
    Gl::FontAtlas& desktop = renderer->Fonts();
    Gl::FontAtlas browser(Gl::FontAtlas::DefaultFontDirectory, Gl::MakeStbTruetypeRasterizer());
    for (int size : {14, 32, 80})
        for (bool bold : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (bold ? " bold" : " regular"));
            Gl::Font& a = desktop.GetFont("DejaVuSans", bold, size);
            Gl::Font& b = browser.GetFont("DejaVuSans", bold, size);
            EXPECT_NEAR(b.Ascent(), a.Ascent(), 1);
            EXPECT_NEAR(b.Descent(), a.Descent(), 1);
            EXPECT_NEAR(b.LineHeight(), a.LineHeight(), 1);
            for (const char* text : {"Level 12", "+5 POWER", "AVWAY", "1\n2\n3"}) {
                const Vector2 ma = a.Measure(text, 1.0f), mb = b.Measure(text, 1.0f);
                EXPECT_NEAR(mb.x, ma.x, std::max(2.0f, ma.x * 0.04f)) << text;
                EXPECT_NEAR(mb.y, ma.y, 2.0f) << text;
            }
            // Ink boxes relative to the pen: y up from the baseline, a descender below it.
            for (char c : {'0', 'g', 'W', '+', 'j'}) {
                const Gl::Font::Glyph& ga = desktop.Rasterized(a, uint32_t(c));
                const Gl::Font::Glyph& gb = browser.Rasterized(b, uint32_t(c));
                const float slack = std::max(2.0f, float(size) * 0.05f);
                EXPECT_NEAR(gb.left, ga.left, slack) << c;
                EXPECT_NEAR(gb.top, ga.top, slack) << c;
                EXPECT_NEAR(gb.width, ga.width, slack) << c;
                EXPECT_NEAR(gb.height, ga.height, slack) << c;
            }
            EXPECT_LT(browser.Rasterized(b, 'g').top - browser.Rasterized(b, 'g').height, 0)
                << "g reaches below the line";
        }
    Gl::FontAtlas nowhere("/nonexistent/fonts", Gl::MakeStbTruetypeRasterizer());
    EXPECT_THROW(nowhere.GetFont("DejaVuSans", false, 20), Gl::FontError);
}

TEST(UiFontAtlas, MeasuresRealGlyphsAndNamesAMissingFontFile) {
    Gl::FontAtlas fonts;
    Gl::Font& font = fonts.GetFont("DejaVuSans", false, 40);
    Gl::Font& bold = fonts.GetFont("DejaVuSans", true, 40);
    const Vector2 short_ = font.Measure("Rate", 1.0f);
    const Vector2 long_ = font.Measure("Rate 12345", 1.0f);
    EXPECT_GT(long_.x, short_.x);
    EXPECT_EQ(long_.y, short_.y);
    // Same character count, different glyphs: a real measure, not a character count.
    EXPECT_GT(font.Measure("WWWW", 1.0f).x, 2.0f * font.Measure("iiii", 1.0f).x);
    EXPECT_GT(bold.Measure("Rate", 1.0f).x, short_.x);
    EXPECT_LT(font.Measure("AV", 1.0f).x, font.Measure("A", 1.0f).x + font.Measure("V", 1.0f).x) << "kerning";
    EXPECT_NEAR(font.Measure("1\nlvl", 0.9f).y, font.LineHeight() * 1.9f, 1.0f);
    EXPECT_EQ(font.Measure("", 1.0f), Vector2(0.0f));

    // Installed, it answers UI layouts in canvas units: the same at any canvas scale.
    Scene scene;
    Current<Scene>::Scope sceneScope(&scene);
    UI::Screen screen(720, 1280);
    Current<UI::Screen>::Scope screenScope(&screen);
    auto* canvasObject = GameObject::CreateUI("Canvas");
    canvasObject->AddComponent<UI::Canvas>();
    auto* text = GameObject::CreateUI("Text", canvasObject)->AddComponent<UI::Text>();
    text->text = "Rate";
    text->fontSize = 40;
    fonts.InstallTextMeasure();
    const Vector2 atOne = text->PreferredSize();
    EXPECT_NEAR(atOne.x, short_.x, 0.01f);
    screen.SetSize(1440, 2560);
    EXPECT_NEAR(text->PreferredSize().x, atOne.x, atOne.x * 0.05f);

    Gl::FontAtlas nowhere("/nonexistent/fonts");
    try {
        nowhere.GetFont("DejaVuSans", true, 20);
        FAIL() << "opened a font that is not there";
    } catch (const Gl::FontError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/fonts/DejaVuSans-Bold.ttf"), std::string::npos) << e.what();
    }
}

}  // namespace
