#pragma once
#include "platform/backend/gl/GlApi.h"

#include <cstdint>
#include <vector>

#include "platform/backend/gl/GlProgram.h"
#include "platform/core/Math.h"
#include "platform/ui/Color.h"

namespace Engine::Gl {

// How a vertex is coloured: the graphic's colour (the edge's colour where a glyph's picture has
// an edge baked in, see GlyphEdge), then the UIEffect's pull towards grey and towards a colour
// (done per texel in the shader, so sprites grey out too).
struct UiLook {
    UI::Color color = UI::Color::White();
    UI::Color edge = UI::Color::Black();  // only its RGB: the edge's opacity is in the picture
    float grey = 0.0f;
    float pull = 0.0f;
    UI::Color pullColor = UI::Color::Black();
};

// 2D triangles in screen pixels (origin bottom-left), collected for one frame in one dynamic
// vertex buffer and drawn in order: everything samples one texture array (the FontAtlas's glyph
// pages and sprites), each vertex naming its layer. Runs of triangles that need no texture (solid
// colour) or that carry a UIEffect go out with programs of their own, so that the common case
// pays for neither: a software renderer runs every pixel through every branch. Vectors and the
// buffer are kept between frames, so a steady frame allocates nothing.
class UiBatch {
public:
    struct Vertex {
        float x, y, u, v;
        uint8_t color[4];
        uint8_t effect[4];  // grey, pull, texture layer
        uint8_t pullColor[4];
        uint8_t edge[4];
    };

    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    // Starts compiling its program ahead of the first batch (GlProgram::Prepare); a batch made
    // after it takes it, and its buffers, at once.
    static void PrepareShaders();
    UiBatch& operator=(const UiBatch&) = delete;

    // `space` is the size of the pixel space that positions are given in; `whiteUv` a white texel
    // on layer 0, which plain colour names for the first frame (see End).
    void Begin(Vector2 space, Vector2 whiteUv);
    // The layer of the texture array that the next triangles sample.
    void SetLayer(int layer);
    void Quad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const UiLook& look);
    // A rectangle of one colour: what a texture of `texel` (straight RGBA) everywhere would draw.
    void SolidQuad(Vector2 min, Vector2 max, const UI::Color& texel, const UiLook& look);
    void Triangle(const Vector2 (&p)[3], const Vector2 (&uv)[3], const UiLook& look);
    // Draws everything from `textureArray` into a viewport of this size with (premultiplied) alpha blending and
    // no depth test or culling; those switches are put back afterwards, the blend function and
    // viewport are left set. Returns the draw calls made: one for each run of triangles alike.
    int End(GLuint textureArray, int viewportWidth, int viewportHeight);

    size_t TriangleCount() const { return _vertices.size() / 3; }

private:
    struct Looks {
        uint8_t color[4], effect[4], pull[4], edge[4];
    };
    enum class Fill : uint8_t { Texture, TextureWithEffect, Solid };
    struct Run {
        size_t first;  // vertex
        Fill fill;
        bool blend;  // off for opaque solid colour
    };
    void Push(Vector2 p, Vector2 uv, const Looks& looks);
    void Triangle(const Vector2 (&p)[3], const Vector2 (&uv)[3], const UiLook& look, Fill fill);
    void SolidTriangle(const Vector2 (&p)[3], const UI::Color& texel, const UiLook& look);
    // Made on first use: most frames have no effect on them.
    GlProgram& ProgramFor(Fill fill);

    GlProgram _programs[3];
    std::vector<Run> _runs;
    GLuint _vao = 0, _vbo = 0;
    size_t _capacity = 0;  // bytes in the buffer
    bool _drawn = false;   // an End has drawn
    Vector2 _space{1.0f};
    Vector2 _whiteUv{0.0f};
    uint8_t _layer = 0;
    std::vector<Vertex> _vertices;

    // Its program and buffers, made at the first End: a batch (and the UI renderer that holds it)
    // can be made before there is a GL context, to measure texts while the window opens.
    void MakeGl();
};

}  // namespace Engine::Gl
