#include "platform/backend/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Current.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEffect.h"

namespace Engine::Gl {

namespace {

// World texts smaller than this many pixels a line are not worth drawing.
constexpr float SmallestWorldLine = 3.0f;

// The rect this is used with has no size, so the alignment alone decides where the block lies:
// with Top the text hangs below its point.
UI::TextAnchor WorldAlignment(TextMesh::Anchor anchor) {
    switch (anchor) {
    case TextMesh::Anchor::Bottom: return UI::TextAnchor::LowerCenter;  // the text stands on its point
    case TextMesh::Anchor::Top: return UI::TextAnchor::UpperCenter;
    default: return UI::TextAnchor::MiddleCenter;
    }
}

// The scale of a UI object's axes in pixels per canvas unit (its own scale times the canvas's).
Vector2 AxisScales(const Matrix4& m) { return {glm::length(Vector3(m[0])), glm::length(Vector3(m[1]))}; }

}  // namespace

UiRenderer::UiRenderer(std::string fontDirectory) : _fonts(std::move(fontDirectory)) {
    // Open the faces the game uses now, so a missing font file shows at start-up.
    _fonts.GetFont("DejaVuSans", false, 16);
    _fonts.GetFont("DejaVuSans", true, 16);
    _fonts.InstallTextMeasure();
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::PrepareShaders() { UiBatch::PrepareShaders(); }

void UiRenderer::Render(Scene& scene, const Camera* camera, int width, int height) {
    _stats = {};
    _fonts.BeginFrame();
    const UI::Screen& screen = UI::Screen::Main();
    _space = screen.Width() > 0 && screen.Height() > 0 ? Vector2(float(screen.Width()), float(screen.Height()))
                                                       : Vector2(float(width), float(height));
    _batch.Begin(_space, _fonts.WhiteUv());

    if (camera) {
        _worldTexts.clear();
        for (const auto& root : scene.Roots()) CollectWorldTexts(*root);
        DrawWorldTexts(*camera);
    }

    UI::Canvas::ActiveRootCanvases(_canvases);
    for (auto it = _canvases.rbegin(); it != _canvases.rend(); ++it) {
        UI::Canvas* canvas = *it;
        canvas->UpdateLayout();
        _canvasScale = canvas->ScaleFactor();
        DrawTree(canvas->GetGameObject(), 1.0f);
    }

    DrawGuiLabels();

    _stats.triangles = _batch.TriangleCount();
    _stats.drawCalls = _batch.End(_fonts.Texture(), width, height);
}

// ---------------------------------------------------------------------------------------------
// World text

void UiRenderer::CollectWorldTexts(const GameObject& object) {
    // An inactive object hides everything below it. The entries hold plain pointers to the meshes,
    // so the list is rebuilt for each frame that has a camera.
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components())
        if (const auto* mesh = dynamic_cast<const TextMesh*>(c.get()); mesh && mesh->Enabled() && !mesh->text.empty())
            _worldTexts.push_back({0.0f, mesh, {}});
    for (const auto& child : object.Children()) CollectWorldTexts(*child);
}

void UiRenderer::DrawWorldTexts(const Camera& camera) {
    const Matrix4 projection = camera.ProjectionMatrix();
    // Pixels per world unit at distance 1 (perspective) or anywhere (orthographic).
    const float pixelsPerUnit = projection[1][1] * _space.y * 0.5f;
    size_t kept = 0;
    for (WorldText& t : _worldTexts) {
        const Vector3 p = camera.WorldToScreenPoint(t.mesh->GetTransform().Position());
        if (p.z <= camera.nearClipPlane || p.z > camera.farClipPlane) continue;  // behind the camera, or too far
        t.screen = p;
        t.depth = p.z;
        _worldTexts[kept++] = t;
    }
    _worldTexts.resize(kept);
    // Far ones first, so that nearer labels cover them.
    std::sort(_worldTexts.begin(), _worldTexts.end(),
              [](const WorldText& a, const WorldText& b) { return a.depth > b.depth; });

    for (const WorldText& t : _worldTexts) {
        const TextMesh& mesh = *t.mesh;
        const float worldLine = mesh.characterSize * std::abs(mesh.GetTransform().LossyScale().y);
        const float linePixels = worldLine * pixelsPerUnit / (camera.orthographic ? 1.0f : t.depth);
        if (linePixels < SmallestWorldLine) continue;
        // Off screen by more than a generous label size: skip.
        const float reach = linePixels * float(mesh.text.size());
        if (t.screen.x < -reach || t.screen.x > _space.x + reach || t.screen.y < -linePixels * 4.0f ||
            t.screen.y > _space.y + linePixels * 4.0f)
            continue;

        // DejaVu's line is about 1.17 of its pixel size: pick the raster from that, scale exactly.
        Font& font = _fonts.GetFont(WorldFont, true, FontAtlas::RasterSize(linePixels / 1.17f, false));
        TextStyle style;
        style.scale = linePixels / float(font.LineHeight());
        style.alignment = WorldAlignment(mesh.anchor);
        const UI::Rect at(t.screen.x, t.screen.y, 0.0f, 0.0f);
        UiLook look{UI::Color(mesh.color.x, mesh.color.y, mesh.color.z, mesh.color.w)};
        style.edge = GlyphEdge{};
        if (mesh.outline) {
            // A dark edge all round reads on sky, paste and teeth alike: as eight dark copies
            // around the text would, about a twentieth of a line wide.
            style.edge = GlyphEdge::Outline(std::max(1.0f, float(font.LineHeight()) * 0.055f), 0.85f);
            look.edge = UI::Color(0.05f, 0.05f, 0.08f, 1.0f);
        }
        EmitText(mesh.text, font, style, at, look);
        ++_stats.worldTexts;
    }
}

// ---------------------------------------------------------------------------------------------
// Canvases

void UiRenderer::DrawTree(const GameObject& object, float parentAlpha) {
    if (!object.ActiveInHierarchy()) return;
    // Canvas groups multiply down the tree; one that ignores its parents starts afresh.
    float local = 1.0f;
    bool ignoreParents = false;
    const UI::UIEffect* effect = nullptr;
    for (const auto& c : object.Components()) {
        if (const auto* group = dynamic_cast<const UI::CanvasGroup*>(c.get()); group && group->Enabled()) {
            if (ignoreParents) continue;
            local *= group->alpha;
            ignoreParents = group->ignoreParentGroups;
        } else if (const auto* e = dynamic_cast<const UI::UIEffect*>(c.get()); e && e->Enabled() && !effect) {
            effect = e;
        }
    }
    const float alpha = ignoreParents ? local : parentAlpha * local;
    if (alpha <= 0.0f) return;

    for (const auto& c : object.Components()) {
        const auto* graphic = dynamic_cast<const UI::Graphic*>(c.get());
        if (!graphic || !graphic->Enabled() || !graphic->GetRectTransform()) continue;
        UiLook look;
        look.color = graphic->color * graphic->Tint();
        look.color.a *= alpha;
        if (look.color.a <= 0.0f) continue;
        if (effect) {
            look.grey = effect->effectFactor;
            look.pull = effect->colorFactor;
            look.pullColor = effect->effectColor;
        }
        if (const auto* image = dynamic_cast<const UI::Image*>(graphic))
            DrawImage(*image, look);
        else if (const auto* text = dynamic_cast<const UI::Text*>(graphic))
            DrawText(*text, look);
    }
    for (const auto& child : object.Children()) DrawTree(*child, alpha);
}

void UiRenderer::DrawImage(const UI::Image& image, const UiLook& look) {
    const RectTransform& rt = *image.GetRectTransform();
    UI::Rect rect = UI::Canvas::WorldRectOf(rt);
    if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) return;
    ++_stats.graphics;

    const SpriteLibrary::Sprite* sprite = nullptr;
    Vector2 uvMin(0.0f), uvMax(1.0f);
    if (image.sprite.empty()) {
        _batch.SetLayer(_fonts.PageLayer(0));
        uvMin = uvMax = _fonts.WhiteUv();
    } else {
        sprite = &_sprites.Get(image.sprite);
        _batch.SetLayer(sprite->layer);
        uvMin = sprite->uvMin;
        uvMax = sprite->uvMax;
        if (image.preserveAspect && image.type != UI::Image::Type::Sliced) {
            // Fit the picture's proportions inside the rect, centred.
            const float aspect = float(sprite->width) / float(sprite->height);
            const Vector2 c = rect.Center();
            Vector2 size = rect.Size();
            if (size.x / size.y > aspect)
                size.x = size.y * aspect;
            else
                size.y = size.x / aspect;
            rect = UI::Rect(c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y);
        }
    }

    switch (image.type) {
    case UI::Image::Type::Sliced: {
        if (!sprite || (sprite->border[0] + sprite->border[1] + sprite->border[2] + sprite->border[3]) <= 0.0f) break;
        // The frame keeps its size in canvas units; only the middle stretches. A rect too small
        // for the frame shrinks it evenly.
        const Vector2 scale = AxisScales(rt.LocalToWorldMatrix());
        float b[4];
        for (int i = 0; i < 4; ++i) b[i] = sprite->border[i] / sprite->texelsPerUnit * (i % 2 ? scale.y : scale.x);
        if (const float w = b[0] + b[2]; w > rect.width) b[0] *= rect.width / w, b[2] *= rect.width / w;
        if (const float h = b[1] + b[3]; h > rect.height) b[1] *= rect.height / h, b[3] *= rect.height / h;
        const float xs[4] = {rect.xMin(), rect.xMin() + b[0], rect.xMax() - b[2], rect.xMax()};
        const float ys[4] = {rect.yMin(), rect.yMin() + b[1], rect.yMax() - b[3], rect.yMax()};
        const float tw = float(sprite->width), th = float(sprite->height);
        // The frame's texels, within the sprite's place in the atlas.
        const Vector2 uvSize = uvMax - uvMin;
        const float us[4] = {uvMin.x, uvMin.x + uvSize.x * sprite->border[0] / tw,
                             uvMax.x - uvSize.x * sprite->border[2] / tw, uvMax.x};
        const float vs[4] = {uvMin.y, uvMin.y + uvSize.y * sprite->border[1] / th,
                             uvMax.y - uvSize.y * sprite->border[3] / th, uvMax.y};
        const auto piece = [&](int x0, int y0, int x1, int y1) {
            if (xs[x1] > xs[x0] && ys[y1] > ys[y0])
                _batch.Quad({xs[x0], ys[y0]}, {xs[x1], ys[y1]}, {us[x0], vs[y0]}, {us[x1], vs[y1]}, look);
        };
        if (!sprite->solidMiddle) {
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) piece(x, y, x + 1, y + 1);
            return;
        }
        // A middle of one colour, and the frame's straight edges where they are that colour too
        // (all but a thin outer band and the corners): plain rectangles, a cross. The rest as
        // pictures: grid lines 0..5 each way, the insets at 1 and 4.
        float px[6], py[6], pu[6], pv[6];
        const auto inset = [&](int side) {
            return sprite->border[side] > 0.0f ? sprite->inset[side] / sprite->border[side] : 1.0f;
        };
        px[0] = xs[0], px[2] = xs[1], px[3] = xs[2], px[5] = xs[3];
        py[0] = ys[0], py[2] = ys[1], py[3] = ys[2], py[5] = ys[3];
        pu[0] = us[0], pu[2] = us[1], pu[3] = us[2], pu[5] = us[3];
        pv[0] = vs[0], pv[2] = vs[1], pv[3] = vs[2], pv[5] = vs[3];
        px[1] = xs[0] + (xs[1] - xs[0]) * inset(0), pu[1] = us[0] + (us[1] - us[0]) * inset(0);
        py[1] = ys[0] + (ys[1] - ys[0]) * inset(1), pv[1] = vs[0] + (vs[1] - vs[0]) * inset(1);
        px[4] = xs[3] - (xs[3] - xs[2]) * inset(2), pu[4] = us[3] - (us[3] - us[2]) * inset(2);
        py[4] = ys[3] - (ys[3] - ys[2]) * inset(3), pv[4] = vs[3] - (vs[3] - vs[2]) * inset(3);
        const UI::Color middle(sprite->middle[0], sprite->middle[1], sprite->middle[2], sprite->middle[3]);
        const auto solid = [&](int x0, int y0, int x1, int y1) {
            if (px[x1] > px[x0] && py[y1] > py[y0]) _batch.SolidQuad({px[x0], py[y0]}, {px[x1], py[y1]}, middle, look);
        };
        const auto picture = [&](int x0, int y0, int x1, int y1) {
            if (px[x1] > px[x0] && py[y1] > py[y0])
                _batch.Quad({px[x0], py[y0]}, {px[x1], py[y1]}, {pu[x0], pv[y0]}, {pu[x1], pv[y1]}, look);
        };
        solid(1, 2, 4, 3);  // the middle and the sides' inner parts
        solid(2, 1, 3, 2);  // the bottom's
        solid(2, 3, 3, 4);  // the top's
        picture(0, 0, 2, 2), picture(3, 0, 5, 2), picture(0, 3, 2, 5), picture(3, 3, 5, 5);  // corners
        picture(0, 2, 1, 3), picture(4, 2, 5, 3), picture(2, 0, 3, 1), picture(2, 4, 3, 5);  // outer bands
        return;
    }
    case UI::Image::Type::Filled: {
        const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) return;
        using Method = UI::Image::FillMethod;
        if (image.fillMethod == Method::Radial360) {
            RadialFill(rect, uvMin, uvMax, image, look);
            return;
        }
        const int axis = image.fillMethod == Method::Horizontal ? 0 : 1;
        Vector2 lo = rect.Min(), hi = rect.Max(), ulo = uvMin, uhi = uvMax;
        if (image.fillOrigin == 1) {  // from the right, or the top
            lo[axis] = hi[axis] - (hi[axis] - lo[axis]) * amount;
            ulo[axis] = uhi[axis] - (uhi[axis] - ulo[axis]) * amount;
        } else {
            hi[axis] = lo[axis] + (hi[axis] - lo[axis]) * amount;
            uhi[axis] = ulo[axis] + (uhi[axis] - ulo[axis]) * amount;
        }
        _batch.Quad(lo, hi, ulo, uhi, look);
        return;
    }
    default: break;
    }
    _batch.Quad(rect.Min(), rect.Max(), uvMin, uvMax, look);
}

void UiRenderer::RadialFill(const UI::Rect& rect, Vector2 uvMin, Vector2 uvMax, const UI::Image& image,
                            const UiLook& look) {
    // A fan from the centre to the rect's edge, swept from the origin edge; the edge is
    // straight between corners, so corners are the only extra points needed.
    const float sweep = std::clamp(image.fillAmount, 0.0f, 1.0f) * 360.0f;
    const float start = float(std::clamp(image.fillOrigin, 0, 3)) * 90.0f - 90.0f;  // bottom, right, top, left
    const float dir = image.fillClockwise ? -1.0f : 1.0f;                           // y up: clockwise turns negative
    const Vector2 centre = rect.Center(), half = rect.Size() * 0.5f;
    const Vector2 uvCentre = (uvMin + uvMax) * 0.5f, uvHalf = (uvMax - uvMin) * 0.5f;
    // Gives the point on the rect's edge after so many degrees of sweep. Dividing by the larger
    // component pushes the direction out to a square, 30 degrees giving (1, 0.577), and half then
    // stretches it to the rect, so 45 degrees hits the corner whatever the proportions. The uv
    // follows the same direction.
    const auto edge = [&](float travelled, Vector2& uv) {
        const float a = (start + dir * travelled) * Math::Deg2Rad;
        Vector2 d(std::cos(a), std::sin(a));
        d /= std::max(std::abs(d.x), std::abs(d.y));  // onto the square's edge
        uv = uvCentre + uvHalf * d;
        return centre + half * d;
    };
    float done = 0.0f;
    // Each step goes to the next corner or to the end of the sweep. Half a turn counterclockwise
    // from the bottom stops at 45, 135 and 180 degrees, which makes three triangles; a full turn
    // makes five.
    while (done < sweep - 1e-4f) {
        // The next corner (at 45 + 90k degrees) in the sweep's direction.
        const float angle = start + dir * done;
        // The small offset counts an angle already on a corner as past it. Without it, rounding
        // could return the same corner again and the loop would make no progress.
        const float k = dir > 0 ? std::floor((angle - 45.0f) / 90.0f + 1e-4f) + 1.0f
                                : std::ceil((angle - 45.0f) / 90.0f - 1e-4f) - 1.0f;
        const float next = std::min(sweep, done + std::abs(45.0f + 90.0f * k - angle));
        Vector2 uvA, uvB;
        const Vector2 a = edge(done, uvA), b = edge(next, uvB);
        // A clockwise sweep gives triangles that wind the other way, which still show because the
        // batch draws without culling.
        const Vector2 p[3] = {centre, a, b};
        const Vector2 uv[3] = {uvCentre, uvA, uvB};
        _batch.Triangle(p, uv, look);
        done = next;
    }
}

void UiRenderer::DrawText(const UI::Text& text, const UiLook& look) {
    if (text.text.empty() || !(text.fontSize > 0.0f)) return;
    const RectTransform& rt = *text.GetRectTransform();
    const float yScale = AxisScales(rt.LocalToWorldMatrix()).y;
    const float pixels = text.fontSize * yScale;
    if (pixels < 1.0f) return;
    ++_stats.graphics;
    // At rest the text is drawn at its own size, crisp; while a tween scales it, at a step.
    const bool steady = std::abs(yScale / _canvasScale - 1.0f) < 1e-3f;
    Font& font = _fonts.GetFont(text.font, text.bold, FontAtlas::RasterSize(pixels, steady));
    TextStyle style;
    style.scale = pixels / float(font.PixelSize());
    style.snap = std::abs(style.scale - 1.0f) < 1e-3f;
    style.lineSpacing = text.lineSpacing;
    style.alignment = text.alignment;
    const UI::Rect rect = UI::Canvas::WorldRectOf(rt);
    UiLook withShadow = look;
    if (text.shadow.a > 0.0f) {
        // Falls about a sixteenth of the size right and down, in the picture with the letters.
        style.edge = GlyphEdge::Shadow(std::max(1.0f, std::round(float(font.PixelSize()) * 0.06f)), text.shadow.a);
        withShadow.edge = UI::Color(text.shadow.r, text.shadow.g, text.shadow.b, 1.0f);
    }
    EmitText(text.text, font, style, rect, withShadow);
}

// ---------------------------------------------------------------------------------------------
// GUI labels

void UiRenderer::DrawGuiLabels() {
    Gui* gui = Current<Gui>::Get();
    if (!gui) return;
    for (const GuiLabel& label : gui->Collect()) {
        if (label.text.empty() || label.color.a <= 0.0f) continue;
        // Immediate-mode rects count from the top-left, y down.
        const UI::Rect rect(label.rect.x, _space.y - label.rect.y - label.rect.height, label.rect.width,
                            label.rect.height);
        Font& font = _fonts.GetFont("DejaVuSans", false, FontAtlas::RasterSize(float(label.fontSize), true));
        TextStyle style;
        style.alignment = label.alignment;
        style.snap = true;
        style.clip = &rect;
        // A one-pixel shadow: these labels sit on whatever the game shows.
        style.edge = GlyphEdge::Shadow(1.0f, 0.7f);
        EmitText(label.text, font, style, rect, UiLook{label.color});
        ++_stats.guiLabels;
    }
}

// ---------------------------------------------------------------------------------------------
// Text layout

void UiRenderer::EmitText(std::string_view text, Font& font, const TextStyle& style, const UI::Rect& rect,
                          const UiLook& look) {
    const float s = style.scale;
    int lines = 1;
    for (char c : text) lines += c == '\n';
    const float lineHeight = float(font.LineHeight()) * s;
    const float block = lineHeight + float(lines - 1) * lineHeight * style.lineSpacing;
    const Vector2 align = UI::AlignmentFromTopLeft(style.alignment);
    const float top = rect.yMax() - align.y * (rect.height - block);

    size_t i = 0;
    for (int line = 0; line < lines; ++line) {
        // Measure the line first, for its horizontal place.
        int width = 0;
        uint32_t previous = 0;
        for (size_t j = i; j < text.size();) {
            const uint32_t cp = NextCodepoint(text, j);
            if (cp == '\n') break;
            width += font.Kerning(previous, cp) + font.GetGlyph(cp).advance;
            previous = cp;
        }
        float x = rect.xMin() + align.x * (rect.width - float(width) * s);
        float baseline = top - float(font.Ascent()) * s - float(line) * lineHeight * style.lineSpacing;
        if (style.snap) {
            x = std::round(x);
            baseline = std::round(baseline);
        }
        previous = 0;
        while (i < text.size()) {
            const uint32_t cp = NextCodepoint(text, i);
            if (cp == '\n') break;
            x += float(font.Kerning(previous, cp)) * s;
            previous = cp;
            const Font::Glyph& g = _fonts.Rasterized(font, cp, style.edge);
            if (g.width > 0) {
                _batch.SetLayer(_fonts.PageLayer(g.page));
                const Vector2 min(x + float(g.left) * s, baseline + float(g.top - g.height) * s);
                ClippedQuad(min, min + Vector2(float(g.width), float(g.height)) * s, g.uvMin, g.uvMax, style.clip,
                            look);
            }
            x += float(g.advance) * s;
        }
    }
}

void UiRenderer::ClippedQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const UI::Rect* clip,
                             const UiLook& look) {
    if (clip) {
        const Vector2 lo = glm::max(min, clip->Min()), hi = glm::min(max, clip->Max());
        if (lo.x >= hi.x || lo.y >= hi.y) return;
        const Vector2 size = max - min, uvSize = uvMax - uvMin;
        // The uv is cut in step with the rect: a glyph 10 wide starting at 95, clipped at 100,
        // keeps the left half of its picture. The test above has ruled out an empty size, so the
        // division holds.
        const Vector2 newUvMin = uvMin + uvSize * (lo - min) / size;
        const Vector2 newUvMax = uvMin + uvSize * (hi - min) / size;
        min = lo, max = hi, uvMin = newUvMin, uvMax = newUvMax;
    }
    _batch.Quad(min, max, uvMin, uvMax, look);
}

}  // namespace Engine::Gl
