// The desktop's glyphs: SDL_ttf (FreeType with light hinting).
#include <SDL_ttf.h>

#include <cstring>

#include "platform/backend/ui/FontAtlas.h"

namespace Engine::Gl {

namespace {

class SdlTtfFace final : public FaceRasterizer {
public:
    explicit SdlTtfFace(TTF_Font* ttf) : _ttf(ttf) {
        // Light hinting keeps the shapes true at large sizes and still snaps small ones.
        TTF_SetFontHinting(_ttf, TTF_HINTING_LIGHT);
        TTF_SetFontKerning(_ttf, 1);
    }
    ~SdlTtfFace() override { TTF_CloseFont(_ttf); }

    int Ascent() const override { return TTF_FontAscent(_ttf); }
    int Descent() const override { return TTF_FontDescent(_ttf); }
    int LineSkip() const override { return TTF_FontLineSkip(_ttf); }
    int Advance(uint32_t codepoint) override {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        return TTF_GlyphMetrics32(_ttf, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0 ? advance : 0;
    }
    int Kerning(uint32_t previous, uint32_t codepoint) override {
        return TTF_GetFontKerningSizeGlyphs32(_ttf, previous, codepoint);
    }

    bool Render(uint32_t codepoint, Picture& picture) override {
        SDL_Surface* surface = TTF_RenderGlyph32_Blended(_ttf, codepoint, SDL_Color{255, 255, 255, 255});
        if (!surface) return false;
        SDL_LockSurface(surface);
        const SDL_PixelFormat* format = surface->format;
        picture.width = surface->w;
        picture.height = surface->h;
        picture.coverage.resize(size_t(surface->w) * size_t(surface->h));
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                uint32_t p = 0;
                std::memcpy(&p, row + size_t(x) * 4, 4);
                picture.coverage[size_t(y) * size_t(surface->w) + size_t(x)] =
                    uint8_t((p & format->Amask) >> format->Ashift);
            }
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
        // The pen sits at the left edge, or right of an overhang to the left, on the ascent line
        // from the top.
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(_ttf, codepoint, &minx, &maxx, &miny, &maxy, &advance);
        picture.left = -std::max(0, -minx);
        picture.top = Ascent();
        return true;
    }

private:
    TTF_Font* _ttf;
};

class SdlTtfRasterizer final : public FontRasterizer {
public:
    // SDL_ttf counts its users, so every atlas can init and quit on its own.
    SdlTtfRasterizer() {
        if (TTF_Init() != 0) throw FontError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    ~SdlTtfRasterizer() override { TTF_Quit(); }

    std::unique_ptr<FaceRasterizer> Open(const std::string& path, int pixelSize) override {
        TTF_Font* ttf = TTF_OpenFont(path.c_str(), pixelSize);
        if (!ttf) throw FontError("cannot open font " + path + ": " + TTF_GetError());
        return std::make_unique<SdlTtfFace>(ttf);
    }
};

}  // namespace

std::unique_ptr<FontRasterizer> DefaultFontRasterizer() { return std::make_unique<SdlTtfRasterizer>(); }

}  // namespace Engine::Gl
