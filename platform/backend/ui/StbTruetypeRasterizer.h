#pragma once
#include "platform/backend/ui/FontAtlas.h"

namespace Engine::Gl {

// Glyphs from stb_truetype (Debian's libstb-dev): no library to link, so the browser build draws
// text with it. Unhinted; metrics are the font's own, rounded to whole pixels as SDL_ttf rounds them.
std::unique_ptr<FontRasterizer> MakeStbTruetypeRasterizer();

}  // namespace Engine::Gl
