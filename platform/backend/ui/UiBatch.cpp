#include "platform/backend/ui/UiBatch.h"

#include "platform/backend/gl/Shaders.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Engine::Gl {

namespace {

// Clamped first, since a value outside 0 to 1 would not fit the byte; 0.5 becomes 128.
uint8_t Byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void UiBatch::PrepareShaders() { GlProgram::Prepare(Shaders::UiVertex, Shaders::UiFragment); }

UiBatch::UiBatch() {
    // A program prepared ahead is taken now (there is a context then): at the first End it would
    // wait for everything the frames before sent the GPU.
    if (GlProgram::Prepared(Shaders::UiVertex, Shaders::UiFragment)) MakeGl();
}

void UiBatch::MakeGl() {
    ProgramFor(Fill::Texture);
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, effect)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, pullColor)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, edge)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

UiBatch::~UiBatch() {
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

void UiBatch::Begin(Vector2 space, Vector2 whiteUv) {
    _space = glm::max(space, Vector2(1.0f));
    _whiteUv = whiteUv;
    _vertices.clear();
    _runs.clear();
    _layer = 0;
}

GlProgram& UiBatch::ProgramFor(Fill fill) {
    GlProgram& program = _programs[int(fill)];
    if (program.Id()) return program;
    switch (fill) {
    case Fill::Texture: program = GlProgram("ui", Shaders::UiVertex, Shaders::UiFragment); break;
    case Fill::TextureWithEffect:
        program = GlProgram("ui with effect", Shaders::UiVertex, "#define EFFECT\n" + std::string(Shaders::UiFragment));
        break;
    case Fill::Solid: program = GlProgram("ui solid", Shaders::UiVertex, Shaders::UiSolidFragment); break;
    }
    return program;
}

void UiBatch::SetLayer(int layer) { _layer = uint8_t(std::clamp(layer, 0, 255)); }

void UiBatch::Push(Vector2 p, Vector2 uv, const Looks& looks) {
    Vertex v{p.x, p.y, uv.x, uv.y, {}, {}, {}, {}};
    std::copy_n(looks.color, 4, v.color);
    std::copy_n(looks.effect, 4, v.effect);
    std::copy_n(looks.pull, 4, v.pullColor);
    std::copy_n(looks.edge, 4, v.edge);
    _vertices.push_back(v);
}

// Both triangles share the diagonal from min to max and turn the same way; six vertices are
// stored, without an index buffer.
void UiBatch::Quad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const UiLook& look) {
    const Vector2 p[3] = {min, {max.x, min.y}, max};
    const Vector2 uv[3] = {uvMin, {uvMax.x, uvMin.y}, uvMax};
    Triangle(p, uv, look);
    const Vector2 q[3] = {min, max, {min.x, max.y}};
    const Vector2 quv[3] = {uvMin, uvMax, {uvMin.x, uvMax.y}};
    Triangle(q, quv, look);
}

void UiBatch::Triangle(const Vector2 (&p)[3], const Vector2 (&uv)[3], const UiLook& look) {
    Triangle(p, uv, look, look.grey > 0.0f || look.pull > 0.0f ? Fill::TextureWithEffect : Fill::Texture);
}

void UiBatch::SolidQuad(Vector2 min, Vector2 max, const UI::Color& texel, const UiLook& look) {
    const Vector2 p[3] = {min, {max.x, min.y}, max};
    SolidTriangle(p, texel, look);
    const Vector2 q[3] = {min, max, {min.x, max.y}};
    SolidTriangle(q, texel, look);
}

void UiBatch::SolidTriangle(const Vector2 (&p)[3], const UI::Color& texel, const UiLook& look) {
    // The shader's sums, once for the whole triangle.
    UI::Color c = texel * look.color;
    if (!(c.a > 0.0f)) return;
    const float grey = c.Grayscale();
    c = UI::Color::Lerp(c, UI::Color(grey, grey, grey, c.a), look.grey);
    c = UI::Color::Lerp(c, look.pullColor.WithAlpha(c.a), look.pull);
    UiLook solid;
    solid.color = c;
    const Vector2 uv[3] = {_whiteUv, _whiteUv, _whiteUv};
    Triangle(p, uv, solid, Fill::Solid);
}

void UiBatch::Triangle(const Vector2 (&p)[3], const Vector2 (&uv)[3], const UiLook& look, Fill fill) {
    const bool blend = fill != Fill::Solid || look.color.a < 1.0f;
    if (_runs.empty() || _runs.back().fill != fill || _runs.back().blend != blend)
        _runs.push_back({_vertices.size(), fill, blend});
    // Plain colour names the white texel of page 0: the first frame draws it with the texture
    // program (see End).
    const uint8_t layer = fill == Fill::Solid ? 0 : _layer;
    const Looks looks{{Byte(look.color.r), Byte(look.color.g), Byte(look.color.b), Byte(look.color.a)},
                      {Byte(look.grey), Byte(look.pull), layer, 0},
                      {Byte(look.pullColor.r), Byte(look.pullColor.g), Byte(look.pullColor.b), 255},
                      {Byte(look.edge.r), Byte(look.edge.g), Byte(look.edge.b), 255}};
    for (int i = 0; i < 3; ++i) Push(p[i], uv[i], looks);
}

int UiBatch::End(GLuint textureArray, int viewportWidth, int viewportHeight) {
    if (_vertices.empty()) return 0;
    if (!_vao) MakeGl();
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE),
                    scissor = glIsEnabled(GL_SCISSOR_TEST);
    glViewport(0, 0, viewportWidth, viewportHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // The shaders give premultiplied colour: the same sums as blending by source alpha (and
    // alpha over alpha), with one factor fewer per pixel.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textureArray);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const size_t bytes = _vertices.size() * sizeof(Vertex);
    // A fresh store each frame (orphaning) so the driver never waits on last frame's draw.
    if (bytes > _capacity) _capacity = std::max(bytes + bytes / 2, size_t(64) << 10);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _vertices.data());

    // The first picture waits for every shader the driver compiles for it, and a software
    // renderer compiles one for each program and blend state it meets: the first frame draws
    // everything with one program, the effect one if anything needs it (no effect is the same sums)
    // and plain colour through the white texel, and blends it all, which leaves opaque colour as
    // it is. Later frames take the cheaper paths.
    const bool first = !_drawn;
    _drawn = true;
    Fill firstFill = Fill::Texture;
    for (const Run& run : _runs)
        if (run.fill == Fill::TextureWithEffect) firstFill = Fill::TextureWithEffect;
    int calls = 0;
    const GlProgram* used = nullptr;
    bool blending = true;
    for (size_t i = 0; i < _runs.size(); ++i) {
        const Run& run = _runs[i];
        const Fill fill = first ? firstFill : run.fill;
        GlProgram& program = ProgramFor(fill);
        if (used != &program) {
            program.Use();
            glUniform2f(program.Uniform("u_space"), _space.x, _space.y);
            if (fill != Fill::Solid) glUniform1i(program.Uniform("u_atlas"), 0);
            used = &program;
        }
        // Opaque colour over the frame is the colour: no blending to pay for.
        const bool blend = run.blend || first;
        if (blend != blending) blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        blending = blend;
        const size_t end = i + 1 < _runs.size() ? _runs[i + 1].first : _vertices.size();
        glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(end - run.first));
        ++calls;
    }

    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (blend != blending) blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    if (cull) glEnable(GL_CULL_FACE);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    return calls;
}

}  // namespace Engine::Gl
