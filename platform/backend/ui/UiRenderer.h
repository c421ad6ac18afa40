#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/ui/FontAtlas.h"
#include "platform/backend/ui/SpriteLibrary.h"
#include "platform/backend/ui/UiBatch.h"
#include "platform/gui/Gui.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace Engine {
class Camera;
class GameObject;
class Scene;
class TextMesh;
namespace UI {
class Canvas;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Engine::Gl {

// Draws everything flat over the 3D frame: first the world texts (gate numbers, tooth health),
// then the screen-space canvases bottom to top, each tree in sibling order, and last the
// immediate-mode GUI labels. What it draws sits exactly on the rects the pointer hit test
// uses (Canvas::WorldRectOf). Drawing needs the GL context current, and the renderer goes before
// the context does; it can be made before there is one (it measures texts from then on).
class UiRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        size_t triangles = 0;
        int graphics = 0;    // images and texts of canvases
        int worldTexts = 0;  // TextMeshes in view
        int guiLabels = 0;
    };

    // Installs the real text measure for UI layouts while it lives. Throws FontError when the
    // default fonts are missing.
    explicit UiRenderer(std::string fontDirectory = FontAtlas::DefaultFontDirectory);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    // Starts compiling the UI's program ahead of the renderer (GlProgram::Prepare).
    static void PrepareShaders();
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws into a viewport of `width` x `height` over whatever the frame holds; positions are
    // UI::Screen::Main() pixels, stretched to the viewport should the two differ. World texts
    // need a camera; the GUI labels come from the installed Gui, collected here once a frame.
    void Render(Scene& scene, const Camera* camera, int width, int height);

    const Stats& LastStats() const { return _stats; }
    FontAtlas& Fonts() { return _fonts; }
    SpriteLibrary& Sprites() { return _sprites; }

    // World text is bold DejaVu Sans; a line of characterSize world units.
    static constexpr const char* WorldFont = "DejaVuSans";

private:
    struct WorldText {
        float depth;
        const TextMesh* mesh;
        Vector3 screen;
    };
    struct TextStyle {
        float scale = 1.0f;  // drawn pixels per rasterised pixel
        float lineSpacing = 1.0f;
        UI::TextAnchor alignment = UI::TextAnchor::UpperLeft;
        bool snap = false;  // drawn at its raster size: keep glyphs on whole pixels
        const UI::Rect* clip = nullptr;
        GlyphEdge edge;  // baked into the glyphs' pictures
    };

    void CollectWorldTexts(const GameObject& object);
    void DrawWorldTexts(const Camera& camera);
    void DrawTree(const GameObject& object, float parentAlpha);
    void DrawImage(const UI::Image& image, const UiLook& look);
    void DrawText(const UI::Text& text, const UiLook& look);
    void DrawGuiLabels();
    void EmitText(std::string_view text, Font& font, const TextStyle& style, const UI::Rect& rect, const UiLook& look);
    void ClippedQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const UI::Rect* clip, const UiLook& look);
    void RadialFill(const UI::Rect& rect, Vector2 uvMin, Vector2 uvMax, const UI::Image& image, const UiLook& look);

    FontAtlas _fonts;
    SpriteLibrary _sprites{_fonts};
    UiBatch _batch;
    Stats _stats;
    Vector2 _space{1.0f};
    float _canvasScale = 1.0f;
    // Kept between frames so that drawing allocates nothing once warm.
    std::vector<WorldText> _worldTexts;
    std::vector<UI::Canvas*> _canvases;
};

}  // namespace Engine::Gl
