#pragma once
#include "platform/backend/gl/GlApi.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/ui/FontAtlas.h"

namespace Engine::Gl {

// The UI's pictures. We ship no art: every sprite is painted in code the first time its name is
// drawn, and kept under the cache folder so that later starts only read it. "button" and "panel" are rounded rectangles
// made for nine-slicing, "coin" a minted disc, "circle" and "ring" what they say; a name the game added a card
// for (UI::SpriteArt) gets that card, any other name a rounded rectangle. Shapes are white or pale where the image's
// colour should tint them.
class SpriteLibrary {
public:
    struct Sprite {
        // Where it sits in the atlas's texture array.
        int layer = 0;
        Vector2 uvMin{0.0f}, uvMax{1.0f};
        int width = 0, height = 0;  // texels
        // The nine-slice frame in texels: left, bottom, right, top.
        float border[4] = {0, 0, 0, 0};
        // Texels per canvas unit: how large the frame is drawn.
        float texelsPerUnit = 2.0f;
        // When the middle is one colour (straight RGBA): that colour, and how far in from each
        // side (texels, as the border) the frame's straight edges are that colour too. Drawn
        // as plain rectangles there, without reading a texel.
        bool solidMiddle = false;
        float middle[4] = {0, 0, 0, 0};
        float inset[4] = {0, 0, 0, 0};
    };

    // A picture before upload: rows from the bottom, straight (not premultiplied) RGBA.
    struct Picture {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        float border[4] = {0, 0, 0, 0};
        float texelsPerUnit = 2.0f;
    };

    // Sprites are placed on `atlas`'s sprite layers, which must outlive the library.
    explicit SpriteLibrary(FontAtlas& atlas) : _atlas(atlas) {}
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // Uploads on first use; needs the GL context current.
    const Sprite& Get(std::string_view name);

    static Picture Paint(std::string_view name);
    // The same picture, read from `folder` when it was painted there before and painted (and
    // stored there) otherwise. A file that does not read back whole is painted again.
    static Picture PaintCached(std::string_view name, const std::filesystem::path& folder);
    // Where this build keeps its painted sprites: below the cache folder, by program identity
    // (an older build's folder goes when a new one is made); empty when there is no cache folder.
    static std::filesystem::path CacheFolderOfThisBuild();

private:
    FontAtlas& _atlas;
    std::map<std::string, Sprite, std::less<>> _sprites;
};

}  // namespace Engine::Gl
