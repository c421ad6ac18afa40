#pragma once
#include "platform/backend/gl/GlApi.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace Engine::Gl {

// A font file that cannot be opened; the message names the path.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One face at one pixel size (an em of that many pixels) as a rasteriser knows it: SDL_ttf on the
// desktop, stb_truetype in the browser (see DefaultFontRasterizer).
class FaceRasterizer {
public:
    virtual ~FaceRasterizer() = default;
    virtual int Ascent() const = 0;
    virtual int Descent() const = 0;  // below the baseline, negative
    virtual int LineSkip() const = 0;
    virtual int Advance(uint32_t codepoint) = 0;
    virtual int Kerning(uint32_t previous, uint32_t codepoint) = 0;
    // The glyph's picture as 8-bit coverage, rows top first, and where its top-left texel sits
    // relative to the pen on the baseline (x right, y up). False when there is nothing to draw.
    struct Picture {
        int width = 0, height = 0;
        int left = 0, top = 0;
        std::vector<uint8_t> coverage;
    };
    virtual bool Render(uint32_t codepoint, Picture& picture) = 0;
};

// Opens font files at pixel sizes; throws FontError naming the file when one cannot be opened.
class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;
    virtual std::unique_ptr<FaceRasterizer> Open(const std::string& path, int pixelSize) = 0;
};

// The backend's rasteriser, defined by the backend that is linked.
std::unique_ptr<FontRasterizer> DefaultFontRasterizer();

// A dark edge drawn with a glyph, in the same picture: an outline all round (world text) or a
// drop shadow to the lower right (HUD text). The glyph and its edge go out as one quad, so text
// with an edge costs one layer of pixels instead of a copy per offset. Such a picture keeps in its
// RGB how much of each texel is the letter (1) and how much the edge (0), and in its alpha the
// two together; the shader mixes the edge's colour (from the vertex) and the text's by it.
struct GlyphEdge {
    enum class Kind : uint8_t { None, Outline, Shadow };
    Kind kind = Kind::None;
    float reach = 0.0f;  // texels: the outline's width, or how far right and down the shadow falls
    float alpha = 0.0f;  // the edge's opacity where the letter covers it wholly

    // Eight copies of the letter drawn at `reach` around it, each at `alpha` (their sum, baked).
    static GlyphEdge Outline(float reach, float alpha) { return {Kind::Outline, reach, alpha}; }
    static GlyphEdge Shadow(float reach, float alpha) { return {Kind::Shadow, reach, alpha}; }
};

// One face at one pixel size: its metrics, glyph pictures placed in the atlas on demand.
class Font {
public:
    struct Glyph {
        int advance = 0;
        // The ink box relative to the pen on the baseline, y up; empty for blanks.
        int left = 0, top = 0, width = 0, height = 0;
        int page = -1;
        Vector2 uvMin{0.0f}, uvMax{0.0f};
        bool rasterized = false;
    };

    Font(std::unique_ptr<FaceRasterizer> face, int pixelSize);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return _pixelSize; }
    int Ascent() const { return _ascent; }
    int Descent() const { return _descent; }  // below the baseline, negative
    // Baseline to baseline.
    int LineHeight() const { return _lineHeight; }

    // Metrics only (no picture yet); any code point, unknown ones get the font's fallback box.
    Glyph& GetGlyph(uint32_t codepoint);
    int Kerning(uint32_t previous, uint32_t codepoint) const;
    // Pixels the text takes at this size: the widest line, and the lines' height.
    Vector2 Measure(std::string_view text, float lineSpacing);

private:
    friend class FontAtlas;
    Glyph LoadMetrics(uint32_t codepoint);
    // Forgets where the glyphs on `page` were placed; their metrics stay.
    void ForgetPlaces(int page);

    std::unique_ptr<FaceRasterizer> _face;
    uint64_t _lastUsed = 0;  // the atlas's frame when it was last asked for
    int _pixelSize, _ascent, _descent, _lineHeight;
    // ASCII is nearly everything drawn; it skips the hash.
    std::array<Glyph, 128> _ascii{};
    std::array<bool, 128> _asciiLoaded{};
    std::unordered_map<uint32_t, Glyph> _other;
    // Glyphs with an edge, by code point and edge (see EdgedKey).
    std::unordered_map<uint64_t, Glyph> _edged;
};

// The fonts by name and size, and the texture the UI draws from: one texture array whose layers
// are the glyph pages and, after them, the sprite layers (so that a whole frame of UI samples one
// texture, in one draw). Glyphs are rasterised once, the first time they are drawn; a page that
// fills up is followed by another. Page 0 also holds a white block, so plain rectangles batch
// with text. Sprites are placed once and stay. Measuring needs no GL; drawing needs the GL
// context current, and the atlas must go before the context does.
//
// Both caches stay bounded however long the game runs (world texts pass through many sizes):
// when the last of MaxPages pages is three quarters full, the atlas starts over between two
// frames and places again only the glyphs drawn from then on; a frame that needs more gets
// another page (up to SparePages of them; glyphs beyond are left out of that frame), dropped
// once a frame goes by without it (or the atlas starts over); and font sizes (each an open face
// of a few hundred kilobytes) not asked for in IdleFrames frames are closed.
class FontAtlas {
public:
    static constexpr const char* DefaultFontDirectory = "/usr/share/fonts/truetype/dejavu";
    static constexpr int PageSize = 1024;
    static constexpr int MaxPages = 2;
    static constexpr int SparePages = 2;
    static constexpr int SpriteLayers = 2;
    // The most layers the texture array grows to: glyph pages and sprite layers. It starts with
    // the ones in use and grows (copying on the GPU) when one more is needed.
    static constexpr int MaxLayers = MaxPages + SparePages + SpriteLayers;
    static constexpr uint64_t IdleFrames = 60;

    explicit FontAtlas(std::string fontDirectory = DefaultFontDirectory,
                       std::unique_ptr<FontRasterizer> rasterizer = DefaultFontRasterizer());
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // "DejaVuSans" with bold is DejaVuSans-Bold.ttf in the font folder; a name ending in .ttf is
    // a path. Throws FontError naming the file when it cannot be opened.
    Font& GetFont(std::string_view name, bool bold, int pixelSize);
    std::string FontPath(std::string_view name, bool bold) const;

    // Call once before each frame's drawing: pages are only ever cleared between frames' uses.
    void BeginFrame();

    // The glyph with its place in the atlas, rasterised on first use; with an edge, the box is the
    // letter's and its edge's together (the advance stays the letter's).
    const Font::Glyph& Rasterized(Font& font, uint32_t codepoint, const GlyphEdge& edge = {});
    // Marks the page as drawn from this frame; its layer in Texture().
    int PageLayer(int page);
    // The texture array every glyph and sprite is drawn from (GL_TEXTURE_2D_ARRAY).
    GLuint Texture();

    // A picture placed for good on a sprite layer, with a texel of its own edge around it so that
    // filtering never reads its neighbours. Rows from the bottom, straight RGBA.
    struct Placed {
        int layer = 0;
        Vector2 uvMin{0.0f}, uvMax{0.0f};
    };
    // Nothing when the sprite layers are full.
    std::optional<Placed> PlacePicture(int width, int height, const uint8_t* rgba);
    int PageCount() const { return int(_pages.size()); }
    // Font sizes open now, of every face.
    int FontCount() const;
    // The middle of the white block on page 0.
    Vector2 WhiteUv();

    // Makes Engine::UI::Text measure with these fonts (canvas units, at the canvas's scale, as
    // drawn); put back to the estimate when the atlas goes.
    void InstallTextMeasure();

    // The size a text is rasterised at for a wanted pixel size: the size itself, rounded, when
    // the text is drawn at rest (crisp, one size per font size), or the next of a few steps
    // when it scales (animations, world text), so that the atlas does not fill with sizes.
    static int RasterSize(float pixels, bool steady);

private:
    struct Page {
        int layer = -1;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        uint64_t lastUsed = 0;
    };
    struct Family {
        std::map<int, std::unique_ptr<Font>> sizes[2];  // regular, bold
    };

    // False when every page layer is taken.
    bool NewPage();
    void Upload(int layer, int x, int y, int width, int height, const uint8_t* rgba);
    // A layer of the texture array no page or sprite layer has, the array grown when none is free.
    int NewLayer();
    // Empties page `index`: transparent, shelves from the start, the white block on page 0.
    void ClearPage(size_t index);
    // Forgets the glyphs placed on page `index`.
    void ForgetPage(size_t index);
    bool Place(Page& page, int width, int height, int& x, int& y);
    // Puts the picture in _scratch (w x h RGBA, rows top first) and on a page; fills in `g`'s box
    // and place. False when every page is taken.
    bool PlaceGlyph(Font::Glyph& g, int left, int top, int w, int h);
    void CloseIdleFonts();

    std::string _directory;
    std::unique_ptr<FontRasterizer> _rasterizer;
    std::map<std::string, Family, std::less<>> _families;
    GLuint _texture = 0;
    int _layers = 0;  // in the texture array
    std::vector<int> _freeLayers;
    std::vector<Page> _pages;
    std::vector<Page> _spriteLayers;
    size_t _current = 0;  // the page glyphs are placed on
    int _overCapFrames = 0;
    uint64_t _frame = 1;
    std::vector<uint8_t> _scratch;
    FaceRasterizer::Picture _picture;
    bool _measureInstalled = false;
};

// Reads the code point at `i` and moves past it; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace Engine::Gl
