#include "platform/backend/gl/SceneRenderer.h"

#include "platform/backend/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/gl/GlProgram.h"
#include "platform/backend/gl/Shaders.h"

namespace Engine::Gl {

namespace {

// Vertex attribute locations, which the mesh shader has to match. The model matrix takes four, 7
// to 10, and the normal matrix three, 13 to 15, so all 16 locations that GL guarantees are in use.
enum Attribute : GLuint {
    Position = 0,
    Normal,
    Color,
    Delta0,
    DeltaNormal0,
    Delta1,
    DeltaNormal1,
    Model0,
    InstanceColor = Model0 + 4,
    InstanceParams,
    InstanceNormal0
};

// One mesh on the GPU: interleaved position, normal, colour and the offsets of the first two
// blend shapes (zero for meshes without). Every mesh has the same layout: a software renderer
// compiles its vertex code once for each layout it meets, and every layout is another compile
// on the first frame.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // Allocated sizes rather than used ones: a dynamic mesh that shrinks keeps its larger buffers.
    size_t vertexBytes = 0, indexBytes = 0;
    bool blendShapes = false;
    uint64_t version = 0;
    uint64_t frame = 0;  // last drawn
    bool dynamic = false;

    // Called explicitly, as there is no destructor: dropping a GpuMesh without it would leak its
    // GL objects. Zeroing the ids lets a later Upload create new ones.
    void Release() {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
        vao = vbo = ibo = 0;
        indexCount = 0;
        vertexBytes = indexBytes = 0;
    }

    void Upload(const MeshData& m, bool dynamic, std::vector<float>& scratch) {
        if (!vao) {
            glGenVertexArrays(1, &vao);
            glGenBuffers(1, &vbo);
            glGenBuffers(1, &ibo);
        }
        const bool blend = !m.blendShapes.empty();
        const size_t n = m.positions.size(), stride = 22;
        scratch.resize(n * stride);
        for (size_t i = 0; i < n; ++i) {
            float* v = &scratch[i * stride];
            const Vector3 p = m.positions[i];
            const Vector3 nrm = i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0);
            const Vector4 c = i < m.colors.size() ? m.colors[i] : Vector4(1.0f);
            v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nrm.x, v[4] = nrm.y, v[5] = nrm.z;
            v[6] = c.x, v[7] = c.y, v[8] = c.z, v[9] = c.w;
            for (size_t k = 0; k < 2; ++k) {
                Vector3 dp(0.0f), dn(0.0f);
                if (k < m.blendShapes.size()) {
                    const auto& s = m.blendShapes[k];
                    if (i < s.deltaPositions.size()) dp = s.deltaPositions[i];
                    if (i < s.deltaNormals.size()) dn = s.deltaNormals[i];
                }
                float* d = v + 10 + k * 6;
                d[0] = dp.x, d[1] = dp.y, d[2] = dp.z, d[3] = dn.x, d[4] = dn.y, d[5] = dn.z;
            }
        }

        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const size_t bytes = scratch.size() * sizeof(float);
        if (bytes > vertexBytes || !dynamic) {
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), scratch.data(),
                         dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
            vertexBytes = bytes;
        } else if (bytes) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), scratch.data());
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const size_t ib = m.indices.size() * sizeof(uint32_t);
        if (ib > indexBytes || !dynamic) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ib), m.indices.data(),
                         dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
            indexBytes = ib;
        } else if (ib) {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ib), m.indices.data());
        }
        indexCount = GLsizei(m.indices.size());

        const GLsizei s = GLsizei(stride * sizeof(float));
        auto at = [](size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); };
        glEnableVertexAttribArray(Position);
        glVertexAttribPointer(Position, 3, GL_FLOAT, GL_FALSE, s, at(0));
        glEnableVertexAttribArray(Normal);
        glVertexAttribPointer(Normal, 3, GL_FLOAT, GL_FALSE, s, at(3));
        glEnableVertexAttribArray(Color);
        glVertexAttribPointer(Color, 4, GL_FLOAT, GL_FALSE, s, at(6));
        for (GLuint k = 0; k < 4; ++k) {
            glEnableVertexAttribArray(Delta0 + k);
            glVertexAttribPointer(Delta0 + k, 3, GL_FLOAT, GL_FALSE, s, at(10 + k * 3));
        }
        blendShapes = blend;
        glBindVertexArray(0);
    }
};

// The scene mesh program and its uniform locations, looked up once: the frame never hashes a name.
struct MeshProgram {
    GlProgram program;
    GLint cameraPosition = -1, fog = -1, fogColor = -1, groundColor = -1, lightColor = -1, skyColor = -1, toLight = -1,
          unlit = -1, viewProjection = -1;
    uint64_t frame = 0;  // the frame its frame uniforms were last set for

    MeshProgram(std::string_view name, std::string_view fragmentSource)
        : program(name, Shaders::MeshVertex, fragmentSource) {
        cameraPosition = program.Uniform("u_cameraPosition");
        fog = program.Uniform("u_fog");
        fogColor = program.Uniform("u_fogColor");
        groundColor = program.Uniform("u_groundColor");
        lightColor = program.Uniform("u_lightColor");
        skyColor = program.Uniform("u_skyColor");
        toLight = program.Uniform("u_toLight");
        unlit = program.Uniform("u_unlit");
        viewProjection = program.Uniform("u_viewProjection");
    }

    // Binds it, with the camera, light and fog of this frame's list.
    void Use(const RenderList& list, uint64_t frameNumber) {
        program.Use();
        if (frame == frameNumber) return;
        frame = frameNumber;
        SetView(list);
        const RenderEnvironment& env = list.environment;
        const Vector3 toSun = -glm::normalize(env.lightDirection);
        glUniform3fv(toLight, 1, glm::value_ptr(toSun));
        glUniform3fv(lightColor, 1, glm::value_ptr(env.lightColor));
        glUniform3fv(skyColor, 1, glm::value_ptr(env.skyAmbient));
        glUniform3fv(groundColor, 1, glm::value_ptr(env.groundAmbient));
        glUniform3fv(cameraPosition, 1, glm::value_ptr(list.cameraPosition));
        const Vector3 background(list.background);
        glUniform3fv(fogColor, 1, glm::value_ptr(background));
    }

    // The list's camera and the distances of its fog.
    void SetView(const RenderList& list) {
        const RenderEnvironment& env = list.environment;
        glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(list.viewProjection));
        glUniform2f(fog, env.fogStart, std::max(env.fogEnd, env.fogStart + 1.0f));
    }
};

// Whether any of the batch's instances is dirty.
bool Dirty(const RenderList& list, const RenderBatch& batch) {
    for (uint32_t i = batch.first; i < batch.first + batch.count; ++i)
        if (list.instances[i].params.x > 0.0f) return true;
    return false;
}

// Whether every solid batch is fully opaque, its instances' and its vertices' alphas all 1:
// blended, such a batch comes out exactly as it does unblended.
bool SolidIsOpaque(const RenderList& list) {
    std::vector<bool> seen(list.meshes.size(), false);
    for (size_t i = 0; i < list.firstTransparentBatch; ++i) {
        const RenderBatch& batch = list.batches[i];
        for (uint32_t k = batch.first; k < batch.first + batch.count; ++k)
            if (list.instances[k].color.w < 1.0f) return false;
        if (seen[batch.mesh]) continue;
        seen[batch.mesh] = true;
        if (const MeshData* data = list.meshes[batch.mesh].data)
            for (const Vector4& c : data->colors)
                if (c.w < 1.0f) return false;
    }
    return true;
}

// The sky's band (`share` of the screen, from the top) as a mesh in clip space at the far plane:
// rows of vertices coloured from the sky's bottom colour to its top one by the sky shader's curve,
// close enough that the straight steps between them stay within a twentieth of a step of an
// 8-bit colour of the curve (a pixel here and there comes out one step off the sky's program).
MeshData SkyBand(const RenderEnvironment& env, float share) {
    constexpr int Rows = 64;
    MeshData m;
    for (int row = 0; row <= Rows; ++row) {
        const float t = float(row) / float(Rows);
        const float y = 1.0f - 2.0f * share + 2.0f * share * t;
        const Vector3 c = glm::mix(env.skyBottom, env.skyTop, t * t * (3.0f - 2.0f * t));
        for (float x : {-1.0f, 1.0f}) {
            m.positions.emplace_back(x, y, 1.0f);
            m.normals.emplace_back(0.0f, 0.0f, 1.0f);
            m.colors.emplace_back(c, 1.0f);
        }
        if (row == 0) continue;
        const uint32_t a = uint32_t(2 * row - 2);
        for (uint32_t i : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) m.indices.push_back(i);
    }
    return m;
}

}  // namespace

struct SceneRenderer::Impl {
    // Clean objects, and dirty ones (their plaque shaded per pixel); each made the first time a
    // frame draws with it (most frames have no dirty object, and a first frame with one draws
    // everything with the plaque program).
    std::unique_ptr<MeshProgram> meshProgram, plaqueProgram;
    // On the first frame, if it has plaque anywhere, everything is drawn with the plaque program
    // (a plaque of zero leaves a clean object's colour exactly as the clean program gives it): the
    // first picture then waits for one mesh shader to be compiled, not two. The clean program
    // takes over on the next frame.
    bool plaqueForAll = false;
    // On the first frame everything 3D but the particles is drawn in one state, blended and
    // writing depth, the sky too (as a band of mesh): a software rasteriser compiles a
    // shader's code again for each blend and depth-write state it is drawn in, and the first
    // picture then waits for one such compile instead of three (the solid batches, the sky's
    // program, the see-through batches). Only when the solid batches are fully opaque, so that
    // blending leaves them as they are; the see-through ones are drawn far to near as ever.
    bool oneState = false;
    // Made the first time a frame draws the sky in its own program (the second frame at the
    // earliest).
    GlProgram particleProgram, skyProgram;
    struct {
        GLint viewProjection, cameraRight, cameraUp;
    } particleUniforms{};
    GLint skyTop = -1, skyBottom = -1, skyShare = -1;
    GLuint skyVao = 0;  // no attributes: the sky's corners come from the vertex number
    GLuint instanceBuffer = 0;
    size_t instanceBytes = 0;
    GLuint particleVao = 0, cornerBuffer = 0, particleBuffer = 0;
    size_t particleBytes = 0;

    std::unordered_map<uint64_t, GpuMesh> meshes;  // by the list's mesh key
    std::vector<GpuMesh*> frameMeshes;             // the list's meshes, uploaded
    std::vector<float> scratch;
    std::vector<uint64_t> stale;
    RenderStats stats;
    uint64_t frame = 0;

    // The smaller target of a render scale below 1, made at the size first needed.
    float renderScale = 1.0f;
    GLuint target = 0, targetColor = 0, targetDepth = 0;
    int targetWidth = 0, targetHeight = 0;

    Impl() {
        glGenVertexArrays(1, &skyVao);
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &cornerBuffer);
        glGenBuffers(1, &particleBuffer);
        glBindVertexArray(particleVao);
        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        for (GLuint k = 0; k < 2; ++k) {
            glEnableVertexAttribArray(1 + k);
            glVertexAttribPointer(1 + k, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                                  reinterpret_cast<const void*>(k * sizeof(Vector4)));
            glVertexAttribDivisor(1 + k, 1);
        }
        glBindVertexArray(0);
    }

    ~Impl() {
        ReleaseTarget();
        for (auto& [key, mesh] : meshes) mesh.Release();
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &cornerBuffer);
        glDeleteBuffers(1, &particleBuffer);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteVertexArrays(1, &skyVao);
    }

    void ReleaseTarget() {
        if (target) glDeleteFramebuffers(1, &target);
        if (targetColor) glDeleteRenderbuffers(1, &targetColor);
        if (targetDepth) glDeleteRenderbuffers(1, &targetDepth);
        target = targetColor = targetDepth = 0;
        targetWidth = targetHeight = 0;
    }

    // Binds the scaled target, made or remade at this size.
    bool BindTarget(int width, int height) {
        if (!target || width != targetWidth || height != targetHeight) {
            ReleaseTarget();
            glGenFramebuffers(1, &target);
            glGenRenderbuffers(1, &targetColor);
            glGenRenderbuffers(1, &targetDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, targetColor);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
            glBindRenderbuffer(GL_RENDERBUFFER, targetDepth);
            // With a stencil, like the window's: the depth and stencil are cleared as one.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, targetDepth);
            targetWidth = width;
            targetHeight = height;
            // RGBA8 colour and 24-bit depth are renderable on every GL 3.3 and GLES 3 device, and the
            // target is no larger than the window, so it is complete: its status is not asked for,
            // as in a browser the answer waits until the GPU has worked through everything sent
            // before (most of a second on a slow phone, each time the render scale changes).
            return true;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        return true;
    }

    // Uploads what is new or changed, and lets go of dynamic meshes not drawn for a while.
    void Prepare(const RenderList& list) {
        frameMeshes.clear();
        for (const RenderMesh& m : list.meshes) {
            // An unknown key inserts an empty entry. The test for a missing vertex array uploads
            // it even when the list's version equals the initial 0.
            GpuMesh& gpu = meshes[m.key];
            if (gpu.version != m.version || !gpu.vao) {
                gpu.Upload(*m.data, m.dynamic, scratch);
                gpu.version = m.version;
                gpu.dynamic = m.dynamic;
                ++stats.uploads;
            }
            // Stamped whether or not anything was uploaded, so a mesh in the current list cannot
            // count as stale below.
            gpu.frame = frame;
            frameMeshes.push_back(&gpu);
        }
        // The sweep runs on every 120th frame. At frame 240 a dynamic mesh last listed in frame
        // 100 goes, since 220 < 240, while one from frame 120 stays until frame 360. Static meshes
        // are kept until destruction.
        if (frame % 120 != 0) return;
        stale.clear();
        for (auto& [key, gpu] : meshes)
            if (gpu.dynamic && gpu.frame + 120 < frame) stale.push_back(key);
        // Keys are collected first because erasing inside the loop over the map would invalidate
        // its iterator.
        for (uint64_t key : stale) {
            meshes[key].Release();
            meshes.erase(key);
        }
    }

    // Points the instance attributes at the batch's first instance, since GL 3.3 and GLES 3 have
    // no draw call with a base instance. The pointers go into the bound vertex array, so the
    // mesh's must be bound before this is called.
    void BindInstances(size_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const size_t base = first * sizeof(RenderInstance);
        for (GLuint k = 0; k < 9; ++k) {
            glEnableVertexAttribArray(Model0 + k);
            // The nine attributes sit 16 bytes apart: six of four floats, then three normal
            // columns of three floats, whose fourth float is skipped.
            glVertexAttribPointer(Model0 + k, k < 6 ? 4 : 3, GL_FLOAT, GL_FALSE, sizeof(RenderInstance),
                                  reinterpret_cast<const void*>(base + k * sizeof(Vector4)));
            glVertexAttribDivisor(Model0 + k, 1);
        }
    }

    MeshProgram& ProgramFor(bool plaque) {
        if (!plaque) {
            if (!meshProgram) meshProgram = std::make_unique<MeshProgram>("scene mesh", Shaders::MeshFragment);
            return *meshProgram;
        }
        if (!plaqueProgram)
            plaqueProgram = std::make_unique<MeshProgram>("scene mesh with plaque",
                                                          "#define PLAQUE\n" + std::string(Shaders::MeshFragment));
        return *plaqueProgram;
    }

    void DrawBatches(const RenderList& list, size_t from, size_t to) {
        MeshProgram* current = nullptr;
        RenderPass pass = RenderPass::Lit;
        for (size_t i = from; i < to; ++i) {
            const RenderBatch& batch = list.batches[i];
            GpuMesh& mesh = *frameMeshes[batch.mesh];
            if (!mesh.indexCount) continue;
            MeshProgram* wanted = &ProgramFor(plaqueForAll || Dirty(list, batch));
            if (wanted != current || batch.pass != pass) {
                if (wanted != current) wanted->Use(list, frame);
                current = wanted;
                pass = batch.pass;
                glUniform1f(current->unlit, pass == RenderPass::Unlit ? 1.0f : 0.0f);
            }
            glBindVertexArray(mesh.vao);
            BindInstances(batch.first);
            // A part of the mesh, or all of it.
            const bool part = batch.indexCount > 0 && GLsizei(batch.firstIndex + batch.indexCount) <= mesh.indexCount;
            const GLsizei indices = part ? GLsizei(batch.indexCount) : mesh.indexCount;
            const void* offset = reinterpret_cast<const void*>(size_t(part ? batch.firstIndex : 0) * sizeof(uint32_t));
            glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, offset, GLsizei(batch.count));
            ++stats.drawCalls;
            stats.triangles += long(indices / 3) * long(batch.count);
        }
    }

    void Draw(const RenderList& list) {
        stats = RenderStats();
        ++frame;
        plaqueForAll = false;
        oneState = false;
        if (frame == 1) {
            for (const RenderBatch& batch : list.batches)
                if (Dirty(list, batch)) plaqueForAll = true;
            oneState =
                (list.environment.sky || list.firstTransparentBatch < list.batches.size()) && SolidIsOpaque(list);
        }
        Prepare(list);
        stats.instances = int(list.instances.size());

        const int fullWidth = std::max(1, list.width), fullHeight = std::max(1, list.height);
        int width = fullWidth, height = fullHeight;
        GLint framebuffer = 0;
        bool scaled = false;
        if (renderScale < 1.0f) {
            width = std::max(1, int(std::lround(float(fullWidth) * renderScale)));
            height = std::max(1, int(std::lround(float(fullHeight) * renderScale)));
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
            scaled = (width != fullWidth || height != fullHeight) && BindTarget(width, height);
            if (!scaled) {
                glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
                width = fullWidth, height = fullHeight;
            }
        }
        stats.width = width;
        stats.height = height;
        glViewport(0, 0, width, height);
        const Vector4 bg = list.background;
        // With a sky the clear paints its bottom colour, which fills the screen below its band.
        const Vector3 clear = list.environment.sky ? list.environment.skyBottom : Vector3(bg);
        glClearColor(clear.x, clear.y, clear.z, 1.0f);
        // Depth and stencil are one buffer: clearing the depth alone makes a software rasteriser
        // keep each pixel's stencil byte (a read and a masked write of every pixel, about a sixth
        // of a frame on llvmpipe) and costs a tiled GPU its fast clear. Nothing uses the stencil.
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

        const RenderEnvironment& env = list.environment;
        const bool skyAsMesh = oneState && env.sky;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const size_t bytes = list.instances.size() * sizeof(RenderInstance);
        // The sky's band, as a mesh, has an instance of its own after the list's.
        const size_t all = bytes + (skyAsMesh ? sizeof(RenderInstance) : 0);
        if (all > instanceBytes) {
            instanceBytes = std::max(all, instanceBytes * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceBytes), nullptr, GL_STREAM_DRAW);
        }
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), list.instances.data());
        if (skyAsMesh) {
            RenderInstance band;
            for (int k = 0; k < 3; ++k) band.normal[k][k] = 1.0f;
            glBufferSubData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), sizeof band, &band);
        }

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // the scene winds clockwise seen from the front
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (oneState)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        DrawBatches(list, 0, list.firstTransparentBatch);
        if (skyAsMesh)
            DrawSkyBand(list);
        else if (env.sky)
            DrawSky(env);

        glEnable(GL_BLEND);
        if (!oneState) glDepthMask(GL_FALSE);
        DrawBatches(list, list.firstTransparentBatch, list.batches.size());

        // Puffs never hide one another.
        glDepthMask(GL_FALSE);
        DrawParticles(list);

        glBindVertexArray(0);
        glUseProgram(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);

        if (scaled) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(framebuffer));
            glBlitFramebuffer(0, 0, width, height, 0, 0, fullWidth, fullHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
            glViewport(0, 0, fullWidth, fullHeight);
        }
    }

    // Behind the solid meshes (at the far plane, without writing depth), so only the pixels they
    // left empty are shaded; the see-through ones blend over it. Only the top band of the screen:
    // a software rasteriser pays for every pixel a draw covers, covered by a mesh or not.
    void DrawSky(const RenderEnvironment& env) {
        if (!skyProgram.Id()) {
            skyProgram = GlProgram("scene sky", Shaders::SkyVertex, Shaders::SkyFragment);
            skyTop = skyProgram.Uniform("u_skyTop");
            skyBottom = skyProgram.Uniform("u_skyBottom");
            skyShare = skyProgram.Uniform("u_skyShare");
        }
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        skyProgram.Use();
        glUniform3fv(skyTop, 1, glm::value_ptr(env.skyTop));
        glUniform3fv(skyBottom, 1, glm::value_ptr(env.skyBottom));
        glUniform1f(skyShare, SkyShare);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.drawCalls;
        stats.triangles += 2;
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    // The sky in the first frame's one state: its band drawn as a mesh with the program of the
    // solid batches, unlit, unfogged and already in clip space, where they left the far plane.
    // Its instance follows the list's in the instance buffer.
    void DrawSkyBand(const RenderList& list) {
        GpuMesh band;
        band.Upload(SkyBand(list.environment, SkyShare), false, scratch);
        MeshProgram& program = ProgramFor(plaqueForAll);
        program.Use(list, frame);
        const Matrix4 clipSpace(1.0f);
        glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(clipSpace));
        glUniform2f(program.fog, 1e30f, 2e30f);
        glUniform1f(program.unlit, 1.0f);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(band.vao);
        BindInstances(list.instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, band.indexCount, GL_UNSIGNED_INT, nullptr, 1);
        ++stats.drawCalls;
        stats.triangles += long(band.indexCount / 3);
        band.Release();
        glEnable(GL_CULL_FACE);
        // The frame's camera and fog again, for the see-through batches.
        program.SetView(list);
    }

    // Every particle in one instanced draw.
    void DrawParticles(const RenderList& list) {
        stats.particles = int(list.particles.size());
        if (list.particles.empty()) return;
        // Made the first time a frame has particles: a frame without needs no compile for them.
        if (!particleProgram.Id()) {
            particleProgram = GlProgram("scene particles", Shaders::ParticleVertex, Shaders::ParticleFragment);
            particleUniforms.viewProjection = particleProgram.Uniform("u_viewProjection");
            particleUniforms.cameraRight = particleProgram.Uniform("u_cameraRight");
            particleUniforms.cameraUp = particleProgram.Uniform("u_cameraUp");
        }
        glDisable(GL_CULL_FACE);
        particleProgram.Use();
        glUniformMatrix4fv(particleUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(list.viewProjection));
        glUniform3fv(particleUniforms.cameraRight, 1, glm::value_ptr(list.cameraRight));
        glUniform3fv(particleUniforms.cameraUp, 1, glm::value_ptr(list.cameraUp));
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        const size_t bytes = list.particles.size() * sizeof(ParticleInstance);
        if (bytes > particleBytes) {
            particleBytes = std::max(bytes, particleBytes * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleBytes), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), list.particles.data());
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(list.particles.size()));
        ++stats.drawCalls;
        stats.triangles += 2L * long(list.particles.size());
    }
};

SceneRenderer::SceneRenderer() : _impl(std::make_unique<Impl>()) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(const RenderList& list) { _impl->Draw(list); }

// Refers to the live counters, which the next Draw resets.
const SceneRenderer::RenderStats& SceneRenderer::Stats() const { return _impl->stats; }

void SceneRenderer::SetRenderScale(float scale) {
    if (std::isnan(scale)) scale = MaxRenderScale;
    _impl->renderScale = std::clamp(scale, MinRenderScale, MaxRenderScale);
    if (_impl->renderScale >= 1.0f) _impl->ReleaseTarget();
}

float SceneRenderer::RenderScale() const { return _impl->renderScale; }

}  // namespace Engine::Gl
