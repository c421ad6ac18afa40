// The browser's glyphs: stb_truetype, compiled in (there is no SDL_ttf here).
#include "platform/backend/ui/StbTruetypeRasterizer.h"

namespace Engine::Gl {

std::unique_ptr<FontRasterizer> DefaultFontRasterizer() { return MakeStbTruetypeRasterizer(); }

}  // namespace Engine::Gl
