#include "platform/backend/ui/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Engine::Gl {

namespace {

// Caps both GetFont and RasterSize. Larger text is measured by scaling up: 512 pixels gives a
// raster size of 256 and a factor of 2.
constexpr int MaxRasterSize = 256;
constexpr int WhiteBlock = 4;

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

// Needs i < text.size(). The lead byte gives the number of continuation bytes and how many of its
// own bits count. E2 82 AC has two to follow and the mask 0x0F, so cp goes 0x2, 0x82, 0x20AC.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b0 = byte(i++);
    if (b0 < 0x80) return b0;
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    // A continuation byte without a lead is consumed alone, so a caller's loop still moves on.
    if (extra < 0) return 0xFFFD;
    uint32_t cp = b0 & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks the sequence is left unread and starts the next code point: E2 41
        // reads as U+FFFD, then 'A'.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

// ---------------------------------------------------------------------------------------------

Font::Font(std::unique_ptr<FaceRasterizer> face, int pixelSize) : _face(std::move(face)), _pixelSize(pixelSize) {
    _ascent = _face->Ascent();
    _descent = _face->Descent();
    // The descent is negative, so the difference is the full height. With ascent 15, descent -4
    // and a skip of 17 the line height is 19, and neighbouring lines do not overlap.
    _lineHeight = std::max(_face->LineSkip(), _ascent - _descent);
}

Font::Glyph Font::LoadMetrics(uint32_t codepoint) {
    Glyph g;
    g.advance = _face->Advance(codepoint);
    return g;
}

// The reference stays good as more glyphs are added: the array is fixed, and an unordered_map
// keeps its elements in place when it rehashes. Rasterized writes the placement through it.
Font::Glyph& Font::GetGlyph(uint32_t codepoint) {
    if (codepoint < _ascii.size()) {
        if (!_asciiLoaded[codepoint]) {
            _ascii[codepoint] = LoadMetrics(codepoint);
            _asciiLoaded[codepoint] = true;
        }
        return _ascii[codepoint];
    }
    auto it = _other.find(codepoint);
    if (it == _other.end()) it = _other.emplace(codepoint, LoadMetrics(codepoint)).first;
    return it->second;
}

void Font::ForgetPlaces(int page) {
    auto forget = [page](Glyph& g) {
        if (g.page != page) return;
        const int advance = g.advance;
        g = Glyph{};
        g.advance = advance;
    };
    for (Glyph& g : _ascii) forget(g);
    for (auto& [codepoint, g] : _other) forget(g);
    std::erase_if(_edged, [page](const auto& entry) { return entry.second.page == page; });
}

// A previous code point of 0 stands for the start of a line, where there is nothing to kern
// against.
int Font::Kerning(uint32_t previous, uint32_t codepoint) const {
    return previous ? _face->Kerning(previous, codepoint) : 0;
}

// The first line takes the plain line height and the later ones the spaced height: 3 lines of 20
// pixels at spacing 1.2 give 20 + 2 * 20 * 1.2 = 68. A newline at the end counts as one more line.
Vector2 Font::Measure(std::string_view text, float lineSpacing) {
    if (text.empty()) return {0.0f, 0.0f};
    int widest = 0, line = 0, lines = 1;
    uint32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0;
            previous = 0;
            ++lines;
            continue;
        }
        line += Kerning(previous, cp) + GetGlyph(cp).advance;
        previous = cp;
    }
    widest = std::max(widest, line);
    const float h = float(_lineHeight);
    return {float(widest), h + float(lines - 1) * h * lineSpacing};
}

// ---------------------------------------------------------------------------------------------

FontAtlas::FontAtlas(std::string fontDirectory, std::unique_ptr<FontRasterizer> rasterizer)
    : _directory(std::move(fontDirectory)), _rasterizer(std::move(rasterizer)) {}

FontAtlas::~FontAtlas() {
    if (_measureInstalled) UI::Text::SetMeasure(nullptr);
    if (_texture) glDeleteTextures(1, &_texture);
    _families.clear();  // closes the faces before their rasteriser goes
}

// The bold flag has no effect on a .ttf path, and a name already ending in -Bold does not get the
// suffix twice.
std::string FontAtlas::FontPath(std::string_view name, bool bold) const {
    if (EndsWith(name, ".ttf")) return std::string(name);
    std::string file(name);
    if (bold && !EndsWith(name, "-Bold")) file += "-Bold";
    return _directory + "/" + file + ".ttf";
}

// The stamp on each call keeps the size open, so ask again every frame instead of holding the
// reference: BeginFrame may close a size that has gone idle. If Open throws, no entry for the size
// is left behind and the next call tries again.
Font& FontAtlas::GetFont(std::string_view name, bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MaxRasterSize);
    auto family = _families.find(name);
    if (family == _families.end()) family = _families.emplace(std::string(name), Family{}).first;
    auto& sizes = family->second.sizes[bold ? 1 : 0];
    auto it = sizes.find(pixelSize);
    if (it == sizes.end()) {
        const std::string path = FontPath(name, bold);
        it = sizes.emplace(pixelSize, std::make_unique<Font>(_rasterizer->Open(path, pixelSize), pixelSize)).first;
    }
    it->second->_lastUsed = _frame;
    return *it->second;
}

int FontAtlas::FontCount() const {
    int count = 0;
    for (const auto& [name, family] : _families)
        for (const auto& sizes : family.sizes) count += int(sizes.size());
    return count;
}

void FontAtlas::BeginFrame() {
    ++_frame;
    // Once the first frame is out, the array takes the size the atlas works at: its glyph pages
    // and a sprite layer. Grown when a level first fills a page, it would be 4 MB more memory from
    // then on; made at once, it would be time on the first frame.
    if (_frame == 3 && _texture && _layers < MaxPages + 1) {
        std::vector<int> free = std::move(_freeLayers);
        _freeLayers.clear();
        while (_layers < MaxPages + 1) free.insert(free.begin(), NewLayer());
        _freeLayers = std::move(free);
    }
    // A page beyond the cap served a crowded frame; once a frame has gone by without it, it goes.
    while (_pages.size() > size_t(MaxPages) && _pages.back().lastUsed + 1 < _frame) {
        ForgetPage(_pages.size() - 1);
        _freeLayers.push_back(_pages.back().layer);
        _pages.pop_back();
    }
    // The last page filling up at the cap, or a crowded frame's page still in use: start over
    // before anything is drawn, and place again only what is drawn from now on.
    const bool full = _pages.size() >= size_t(MaxPages) && _pages.back().shelfY > PageSize * 3 / 4;
    _overCapFrames = _pages.size() > size_t(MaxPages) ? _overCapFrames + 1 : 0;
    if (full || _overCapFrames > 1) {
        for (size_t i = 0; i < _pages.size(); ++i) {
            ForgetPage(i);
            _freeLayers.push_back(_pages[i].layer);
        }
        _pages.clear();
        _overCapFrames = 0;
    }
    _current = _pages.empty() ? 0 : _pages.size() - 1;
    if (_frame % IdleFrames == 0) CloseIdleFonts();
}

void FontAtlas::ForgetPage(size_t index) {
    for (auto& [name, family] : _families)
        for (auto& sizes : family.sizes)
            for (auto& [size, font] : sizes) font->ForgetPlaces(int(index));
}

// Runs every 60 frames and closes sizes more than 60 frames old, so a size goes 61 to 120 frames
// after its last use.
void FontAtlas::CloseIdleFonts() {
    // What the closed sizes left on the pages is reused once those pages come round again.
    for (auto& [name, family] : _families)
        for (auto& sizes : family.sizes)
            for (auto it = sizes.begin(); it != sizes.end();)
                it = _frame - it->second->_lastUsed > IdleFrames ? sizes.erase(it) : std::next(it);
}

int FontAtlas::RasterSize(float pixels, bool steady) {
    // Written as a negation so that NaN also ends here.
    if (!(pixels > 0.0f)) return 1;
    if (steady || pixels <= 8.0f) return std::clamp(int(std::lround(std::max(pixels, 1.0f))), 1, MaxRasterSize);
    // Steps of about 12%: a glyph is never drawn more than that below the size it was made at.
    float step = 8.0f;
    while (step < pixels && step < float(MaxRasterSize)) step = std::ceil(step * 1.125f);
    // The steps run 8, 9, 11, 13, 15, 17, 20 and so on, so a wanted 16 is made at 17.
    return std::min(int(step), MaxRasterSize);
}

GLuint FontAtlas::Texture() {
    if (!_texture) _freeLayers.push_back(NewLayer());  // made, its first layer kept for later
    return _texture;
}

int FontAtlas::NewLayer() {
    if (!_freeLayers.empty()) {
        const int layer = _freeLayers.back();
        _freeLayers.pop_back();
        return layer;
    }
    // Made with a glyph page and a sprite layer, what every frame of the game uses; later, a new
    // array one layer larger, what the old one held copied over on the GPU. A software renderer
    // clears a texture's whole store when it is made, so layers nobody uses cost memory and time.
    const int layers = _texture ? _layers + 1 : 2;
    GLuint grown = 0;
    glGenTextures(1, &grown);
    glBindTexture(GL_TEXTURE_2D_ARRAY, grown);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, PageSize, PageSize, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (_texture) {
        GLint reading = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
        GLuint from = 0;
        glGenFramebuffers(1, &from);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        for (int layer = 0; layer < _layers; ++layer) {
            glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, _texture, 0, layer);
            glCopyTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, 0, 0, PageSize, PageSize);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(reading));
        glDeleteFramebuffers(1, &from);
        glDeleteTextures(1, &_texture);
    }
    _texture = grown;
    // The new layers beyond the first are kept for later, the last first.
    for (int layer = layers - 1; layer > _layers; --layer) _freeLayers.push_back(layer);
    const int first = _layers;
    _layers = layers;
    return first;
}

void FontAtlas::Upload(int layer, int x, int y, int width, int height, const uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D_ARRAY, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, x, y, layer, width, height, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

bool FontAtlas::NewPage() {
    if (_pages.size() >= size_t(MaxPages + SparePages)) return false;
    Page page;
    page.layer = NewLayer();
    page.lastUsed = _frame;
    _pages.push_back(page);
    ClearPage(_pages.size() - 1);
    return true;
}

void FontAtlas::ClearPage(size_t index) {
    Page& page = _pages[index];
    // Cleared to transparent, a band at a time (a whole page of zeros would be 4 MB for a moment):
    // bilinear samples at glyph edges read the margin around them.
    constexpr int Band = 64;
    const std::vector<uint8_t> clear(size_t(PageSize) * Band * 4, 0);
    for (int y = 0; y < PageSize; y += Band) Upload(page.layer, 0, y, PageSize, Band, clear.data());
    page.shelfX = page.shelfY = page.shelfHeight = 0;
    if (index == 0) {
        int x = 0, y = 0;
        Place(page, WhiteBlock, WhiteBlock, x, y);
        std::vector<uint8_t> white(WhiteBlock * WhiteBlock * 4, 255);
        Upload(page.layer, x, y, WhiteBlock, WhiteBlock, white.data());
    }
}

int FontAtlas::PageLayer(int page) {
    if (_pages.empty()) NewPage();
    Page& p = _pages.at(size_t(page));
    p.lastUsed = _frame;
    return p.layer;
}

std::optional<FontAtlas::Placed> FontAtlas::PlacePicture(int width, int height, const uint8_t* rgba) {
    const int w = width + 2, h = height + 2;
    int x = 0, y = 0;
    size_t layer = 0;
    while (layer < _spriteLayers.size() && !Place(_spriteLayers[layer], w, h, x, y)) ++layer;
    if (layer == _spriteLayers.size()) {
        if (_spriteLayers.size() >= size_t(SpriteLayers)) return std::nullopt;
        Page fresh;
        if (!Place(fresh, w, h, x, y)) return std::nullopt;
        fresh.layer = NewLayer();
        _spriteLayers.push_back(fresh);
    }
    // The picture with its outermost texels repeated once around it.
    _scratch.resize(size_t(w) * size_t(h) * 4);
    for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx) {
            const int sx = std::clamp(tx - 1, 0, width - 1), sy = std::clamp(ty - 1, 0, height - 1);
            std::copy_n(rgba + (size_t(sy) * size_t(width) + size_t(sx)) * 4, 4,
                        &_scratch[(size_t(ty) * size_t(w) + size_t(tx)) * 4]);
        }
    Placed placed;
    placed.layer = _spriteLayers[layer].layer;
    Upload(placed.layer, x, y, w, h, _scratch.data());
    placed.uvMin = {float(x + 1) / PageSize, float(y + 1) / PageSize};
    placed.uvMax = {float(x + 1 + width) / PageSize, float(y + 1 + height) / PageSize};
    return placed;
}

// The centre is 2 / 1024 on both axes, two texels from the block's edges, so bilinear filtering
// reads only white.
Vector2 FontAtlas::WhiteUv() {
    if (_pages.empty()) NewPage();
    return Vector2(float(WhiteBlock) * 0.5f / float(PageSize));
}

// Fills shelves from left to right, each as high as its tallest picture. With shelfX at 1000, a
// width of 30 passes 1024 and opens a new shelf one texel below the current one. On false, x and y
// are not set.
bool FontAtlas::Place(Page& page, int width, int height, int& x, int& y) {
    constexpr int Gap = 1;
    if (page.shelfX + width > PageSize) {
        page.shelfY += page.shelfHeight + Gap;
        page.shelfX = 0;
        page.shelfHeight = 0;
    }
    if (page.shelfY + height > PageSize || width > PageSize) return false;
    x = page.shelfX;
    y = page.shelfY;
    page.shelfX += width + Gap;
    page.shelfHeight = std::max(page.shelfHeight, height);
    return true;
}

namespace {

// The key of a glyph with an edge: its code point, the edge's kind, its reach to an eighth of a
// texel and its opacity to a 255th.
uint64_t EdgedKey(uint32_t codepoint, const GlyphEdge& edge) {
    const uint64_t reach = uint64_t(std::clamp(std::lround(edge.reach * 8.0f), 0L, 0xFFFFL));
    const uint64_t alpha = uint64_t(std::lround(std::clamp(edge.alpha, 0.0f, 1.0f) * 255.0f));
    return uint64_t(codepoint) | uint64_t(edge.kind) << 21 | reach << 24 | alpha << 40;
}

}  // namespace

bool FontAtlas::PlaceGlyph(Font::Glyph& g, int left, int top, int w, int h) {
    if (_pages.empty()) NewPage();
    int px = 0, py = 0;
    if (!Place(_pages[_current], w, h, px, py)) {
        // Every page taken in a crowded frame: this glyph waits for the atlas to start over.
        if (!NewPage()) return false;
        _current = _pages.size() - 1;
        Place(_pages[_current], w, h, px, py);
    }
    Page& page = _pages[_current];
    page.lastUsed = _frame;
    Upload(page.layer, px, py, w, h, _scratch.data());
    g.page = int(_current);
    g.left = left;
    g.top = top;
    g.width = w;
    g.height = h;
    // Row 0 of the picture is its top; texture rows go down the same way.
    g.uvMin = {float(px) / PageSize, float(py + h) / PageSize};
    g.uvMax = {float(px + w) / PageSize, float(py) / PageSize};
    return true;
}

const Font::Glyph& FontAtlas::Rasterized(Font& font, uint32_t codepoint, const GlyphEdge& edge) {
    const bool edged = edge.kind != GlyphEdge::Kind::None && edge.alpha > 0.0f;
    Font::Glyph* found = &font.GetGlyph(codepoint);
    if (edged) {
        auto it = font._edged.find(EdgedKey(codepoint, edge));
        if (it == font._edged.end()) {
            Font::Glyph fresh;
            fresh.advance = found->advance;
            it = font._edged.emplace(EdgedKey(codepoint, edge), fresh).first;
        }
        found = &it->second;
    }
    Font::Glyph& g = *found;
    if (g.rasterized) return g;
    g.rasterized = true;
    if (codepoint == ' ' || codepoint == '\n' || codepoint == '\t') return g;
    FaceRasterizer::Picture& picture = _picture;
    if (!font._face->Render(codepoint, picture)) return g;
    const auto alphaAt = [&](int x, int y) { return picture.coverage[size_t(y) * size_t(picture.width) + size_t(x)]; };
    // The ink box of the picture.
    int x0 = picture.width, y0 = picture.height, x1 = -1, y1 = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return g;
    // One transparent texel around the ink (and its edge), so that scaled glyphs fade out at their
    // edges. An outline widens the box all round, a shadow to the right and below.
    const int reach = edged ? int(std::ceil(edge.reach)) + 1 : 0;
    const bool outline = edged && edge.kind == GlyphEdge::Kind::Outline;
    const int padLeft = 1 + (outline ? reach : 0), padTop = padLeft, padRight = 1 + reach, padBottom = padRight;
    const int w = x1 - x0 + 1 + padLeft + padRight, h = y1 - y0 + 1 + padTop + padBottom;
    _scratch.assign(size_t(w) * size_t(h) * 4, 0);
    if (!edged) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                uint8_t* out = &_scratch[(size_t(y - y0 + padTop) * size_t(w) + size_t(x - x0 + padLeft)) * 4];
                out[0] = out[1] = out[2] = 255;
                out[3] = alphaAt(x, y);
            }
    } else {
        // The letter's coverage in the new box (0 outside), and read between texels as a
        // bilinear filter would, for edges at fractions of a texel.
        const int ox = x0 - padLeft, oy = y0 - padTop;
        const auto letter = [&](int x, int y) -> float {
            x += ox, y += oy;
            if (x < x0 || x > x1 || y < y0 || y > y1) return 0.0f;
            return float(alphaAt(x, y)) / 255.0f;
        };
        const auto between = [&](float x, float y) {
            const float fx = std::floor(x), fy = std::floor(y);
            const int ix = int(fx), iy = int(fy);
            const float tx = x - fx, ty = y - fy;
            const float top = letter(ix, iy) * (1 - tx) + letter(ix + 1, iy) * tx;
            const float bottom = letter(ix, iy + 1) * (1 - tx) + letter(ix + 1, iy + 1) * tx;
            return top * (1 - ty) + bottom * ty;
        };
        std::vector<float> share(size_t(w) * size_t(h), -1.0f);  // the letter's part; -1 where empty
        std::vector<float> cover(size_t(w) * size_t(h), 0.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float fill = letter(x, y);
                float under = 0.0f;
                if (outline) {
                    // The copies at the eight offsets one over another (picture rows go down).
                    float through = 1.0f;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (dx || dy) {
                                const float k = dx && dy ? 0.7071f : 1.0f;
                                through *= 1.0f - edge.alpha * between(float(x) - float(dx) * edge.reach * k,
                                                                       float(y) - float(dy) * edge.reach * k);
                            }
                    under = 1.0f - through;
                } else {
                    under = edge.alpha * between(float(x) - edge.reach, float(y) - edge.reach);
                }
                const float a = fill + under * (1.0f - fill);
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                cover[i] = a;
                if (a > 0.0f) share[i] = fill / a;
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                float k = share[i];
                if (k < 0.0f) {
                    // Empty: the colour of its most covered neighbour, so that filtering at the
                    // picture's rim blends towards the right colour.
                    float best = 0.0f;
                    k = 1.0f;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                            const size_t n = size_t(ny) * size_t(w) + size_t(nx);
                            if (cover[n] > best) best = cover[n], k = share[n];
                        }
                }
                uint8_t* out = &_scratch[i * 4];
                out[0] = out[1] = out[2] = uint8_t(std::lround(k * 255.0f));
                out[3] = uint8_t(std::lround(std::clamp(cover[i], 0.0f, 1.0f) * 255.0f));
            }
    }
    if (!PlaceGlyph(g, picture.left + x0 - padLeft, picture.top - (y0 - padTop), w, h)) {
        g.rasterized = false;
        g.width = 0;
    }
    return g;
}

void FontAtlas::InstallTextMeasure() {
    UI::Text::SetMeasure([this](const UI::Text& text) -> Vector2 {
        if (text.text.empty() || !(text.fontSize > 0.0f)) return {0.0f, 0.0f};
        float scale = 1.0f;
        if (text.HasOwner())
            if (UI::Canvas* canvas = text.GetCanvas()) scale = canvas->ScaleFactor();
        // As drawn: rasterised at the canvas pixel size, then back in canvas units.
        const int raster = RasterSize(text.fontSize * scale, true);
        // Font size 15 at scale 1.5 is 22.5 pixels, rastered at 23; a width of 230 pixels then
        // comes back as 230 * 15 / 23 = 150 units.
        Font& font = GetFont(text.font, text.bold, raster);
        return font.Measure(text.text, text.lineSpacing) * (text.fontSize / float(raster));
    });
    _measureInstalled = true;
}

}  // namespace Engine::Gl
