/*
 * Gathers coloured, textured triangles in memory during a frame and hands them to GL in one
 * upload. Begin empties the lists, SetTexture chooses the texture for the shapes that follow, Quad
 * and Triangle append vertices, and End uploads and draws. The vertices are split into runs, each
 * a contiguous range with its own list of textures; every vertex stores the unit of its texture,
 * so SetTexture must come before the shapes that use it.
 */
#include "platform/backend/ui/UiBatch.h"

#include "platform/backend/gl/Shaders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace Engine::Gl {

namespace {

// Clamped first, since a value outside 0 to 1 would not fit the byte; 0.5 becomes 128.
uint8_t Byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

UiBatch::UiBatch() : _program("ui", Shaders::UiVertex, Shaders::UiFragment) {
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
    // Normalized like the colours, so a unit number of 3 arrives in the shader as 3/255 and has to
    // be scaled back there.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, effect)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, pullColor)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

UiBatch::~UiBatch() {
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

void UiBatch::Begin(Vector2 space) {
    _space = glm::max(space, Vector2(1.0f));
    _vertices.clear();
    _runs.clear();
    _texture = 0;
}

void UiBatch::SetTexture(GLuint texture) {
    // Right after Begin there is no run yet, so even an unchanged texture goes on to open one.
    if (texture == _texture && !_runs.empty()) return;
    _texture = texture;
    if (!_runs.empty()) {
        Run& run = _runs.back();
        for (int i = 0; i < run.units; ++i)
            if (run.textures[i] == texture) {
                _unit = uint8_t(i);
                return;
            }
        // A run that got no triangles is taken over rather than drawn empty.
        if (run.count == 0) run.units = 0;
        // With A and B in the run, going back to A finds unit 0 above and C takes unit 2 here; a
        // ninth texture falls through to a new run.
        if (run.units < TextureUnits) {
            _unit = uint8_t(run.units);
            run.textures[run.units++] = texture;
            return;
        }
    }
    _runs.push_back({{texture}, 1, GLint(_vertices.size()), 0});
    _unit = 0;
}

void UiBatch::Push(Vector2 p, Vector2 uv, const uint8_t (&color)[4], const uint8_t (&effect)[4],
                   const uint8_t (&pull)[4]) {
    Vertex v{p.x, p.y, uv.x, uv.y, {}, {}, {}};
    std::copy_n(color, 4, v.color);
    std::copy_n(effect, 4, v.effect);
    std::copy_n(pull, 4, v.pullColor);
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
    if (_runs.empty()) SetTexture(_texture);
    const uint8_t color[4] = {Byte(look.color.r), Byte(look.color.g), Byte(look.color.b), Byte(look.color.a)};
    // The unit is a raw byte, not a 0 to 1 value, so it does not pass through Byte.
    const uint8_t effect[4] = {Byte(look.grey), Byte(look.pull), _unit, 0};
    const uint8_t pull[4] = {Byte(look.pullColor.r), Byte(look.pullColor.g), Byte(look.pullColor.b), 255};
    for (int i = 0; i < 3; ++i) Push(p[i], uv[i], color, effect, pull);
    _runs.back().count += 3;
}

int UiBatch::End(int viewportWidth, int viewportHeight) {
    if (_vertices.empty()) return 0;
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND),
                    cull = glIsEnabled(GL_CULL_FACE), scissor = glIsEnabled(GL_SCISSOR_TEST);
    glViewport(0, 0, viewportWidth, viewportHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target adds up coverage: 0.5 drawn over 0 leaves 0.5,
    // where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    _program.Use();
    glUniform2f(_program.Uniform("u_space"), _space.x, _space.y);
    static const std::array<GLint, TextureUnits> units = [] {
        std::array<GLint, TextureUnits> all{};
        for (int i = 0; i < TextureUnits; ++i) all[size_t(i)] = i;
        return all;
    }();
    glUniform1iv(_program.Uniform("u_textures"), TextureUnits, units.data());
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // When the buffer is too small it grows to half again what is needed, at least 64 KiB, and it
    // never shrinks: 3000 vertices of 28 bytes ask for 84000 and get 126000.
    const size_t bytes = _vertices.size() * sizeof(Vertex);
    // A fresh store each frame (orphaning) so the driver never waits on last frame's draw.
    if (bytes > _capacity) _capacity = std::max(bytes + bytes / 2, size_t(64) << 10);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _vertices.data());

    int calls = 0;
    for (const Run& run : _runs) {
        // This happens when a texture was set and nothing was drawn with it.
        if (run.count == 0) continue;
        for (int i = 0; i < run.units; ++i) {
            glActiveTexture(GLenum(GL_TEXTURE0 + i));
            glBindTexture(GL_TEXTURE_2D, run.textures[i]);
        }
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
        ++calls;
    }
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (!blend) glDisable(GL_BLEND);
    if (cull) glEnable(GL_CULL_FACE);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    return calls;
}

}  // namespace Engine::Gl
