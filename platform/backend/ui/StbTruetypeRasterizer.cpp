/*
 * Turns the outlines of a TrueType font into whole-pixel metrics and coverage pictures by way of
 * stb_truetype. Opening a path reads and indexes the file the first time only; each call then
 * returns a new face, which is a reference to that index plus the scale and line metrics for one
 * pixel size. The faces borrow the font data from the rasterizer that opened them, so it has to
 * outlive them.
 */
#include "platform/backend/ui/StbTruetypeRasterizer.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

// stb_truetype is one header with its code inside; its own warnings are not ours.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace Engine::Gl {

namespace {

// A font file's bytes and stb's index into them, shared by every size of the face.
struct FontFile {
    std::vector<unsigned char> bytes;
    // stb keeps pointers into the bytes above, so they must not move or change once this is set
    // up.
    stbtt_fontinfo info{};
};

class StbFace final : public FaceRasterizer {
public:
    StbFace(const FontFile& file, int pixelSize)
        : _info(file.info), _scale(stbtt_ScaleForMappingEmToPixels(&_info, float(pixelSize))) {
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&_info, &ascent, &descent, &gap);
        // Ascent rounds up and the negative descent rounds down, so no part of the line box is cut
        // off: at 16 pixels in a font of 2048 units per em, 1901 and -483 become 15 and -4.
        _ascent = int(std::ceil(float(ascent) * _scale));
        _descent = int(std::floor(float(descent) * _scale));
        _lineSkip = int(std::ceil(float(ascent - descent + gap) * _scale));
    }

    int Ascent() const override { return _ascent; }
    int Descent() const override { return _descent; }
    int LineSkip() const override { return _lineSkip; }
    int Advance(uint32_t codepoint) override {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&_info, int(codepoint), &advance, &bearing);
        return int(std::lround(float(advance) * _scale));
    }
    int Kerning(uint32_t previous, uint32_t codepoint) override {
        return int(std::lround(float(stbtt_GetCodepointKernAdvance(&_info, int(previous), int(codepoint))) * _scale));
    }

    bool Render(uint32_t codepoint, Picture& picture) override {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&_info, int(codepoint), _scale, _scale, &x0, &y0, &x1, &y1);
        // A glyph without ink, such as a space, has an empty box; the picture is then left
        // untouched.
        if (x1 <= x0 || y1 <= y0) return false;
        picture.width = x1 - x0;
        picture.height = y1 - y0;
        picture.coverage.assign(size_t(picture.width) * size_t(picture.height), 0);
        stbtt_MakeCodepointBitmap(&_info, picture.coverage.data(), picture.width, picture.height, picture.width, _scale,
                                  _scale, int(codepoint));
        // stb's box is relative to the pen with y down.
        picture.left = x0;
        // A y0 of -12 means the picture's upper edge lies 12 pixels above the baseline.
        picture.top = -y0;
        return true;
    }

private:
    const stbtt_fontinfo& _info;
    float _scale;
    int _ascent = 0, _descent = 0, _lineSkip = 0;
};

class StbRasterizer final : public FontRasterizer {
public:
    std::unique_ptr<FaceRasterizer> Open(const std::string& path, int pixelSize) override {
        auto it = _files.find(path);
        // The file enters the map only after stb accepted it, so a failed open leaves nothing
        // behind and the next one reads the file again.
        if (it == _files.end()) {
            auto file = std::make_unique<FontFile>();
            std::ifstream in(path, std::ios::binary);
            if (!in) throw FontError("cannot open font " + path + ": no such file or no access");
            file->bytes.assign(std::istreambuf_iterator<char>(in), {});
            const int offset = stbtt_GetFontOffsetForIndex(file->bytes.data(), 0);
            if (offset < 0 || !stbtt_InitFont(&file->info, file->bytes.data(), offset))
                throw FontError("cannot open font " + path + ": not a TrueType font");
            it = _files.emplace(path, std::move(file)).first;
        }
        return std::make_unique<StbFace>(*it->second, pixelSize);
    }

private:
    std::map<std::string, std::unique_ptr<FontFile>> _files;
};

}  // namespace

std::unique_ptr<FontRasterizer> MakeStbTruetypeRasterizer() { return std::make_unique<StbRasterizer>(); }

}  // namespace Engine::Gl
