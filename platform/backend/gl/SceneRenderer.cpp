#include "platform/backend/gl/SceneRenderer.h"

#include "platform/backend/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/gl/GlProgram.h"
#include "platform/core/Current.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/spline/SplineMesh.h"

namespace Engine::Gl {

namespace {

// Lighting is worked out per vertex: on a software rasteriser the fragments are what costs, and
// the meshes are fine enough for it. Only the plaque blotches are per fragment, and only on
// dirty objects.
constexpr char MeshVertexShader[] = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec3 a_delta0;
layout(location = 4) in vec3 a_deltaNormal0;
layout(location = 5) in vec3 a_delta1;
layout(location = 6) in vec3 a_deltaNormal1;
layout(location = 7) in vec4 i_model0;
layout(location = 8) in vec4 i_model1;
layout(location = 9) in vec4 i_model2;
layout(location = 10) in vec4 i_model3;
layout(location = 11) in vec4 i_color;
layout(location = 12) in vec4 i_params;  // x: dirtiness 0..1, y and z: blend shape weights 0..1
layout(location = 13) in vec3 i_normal0;  // the model's inverse transpose, made once per object
layout(location = 14) in vec3 i_normal1;
layout(location = 15) in vec3 i_normal2;
uniform mat4 u_viewProjection;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_skyColor;
uniform vec3 u_groundColor;
uniform vec3 u_cameraPosition;
uniform vec2 u_fog;
uniform float u_unlit;
out vec3 v_localPosition;
out vec4 v_color;
out vec3 v_light;     // what the base colour is multiplied by
out vec3 v_highlight;  // specular and rim, added
out float v_fog;
out float v_dirt;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec3 p = a_position + a_delta0 * i_params.y + a_delta1 * i_params.z;
    vec3 n = normalize(mat3(i_normal0, i_normal1, i_normal2) *
                       (a_normal + a_deltaNormal0 * i_params.y + a_deltaNormal1 * i_params.z));
    vec4 world = model * vec4(p, 1.0);
    v_localPosition = p;
    v_color = a_color * i_color;
    v_dirt = clamp(i_params.x, 0.0, 1.0);
    vec3 toEye = u_cameraPosition - world.xyz;
    float distance = length(toEye);
    toEye /= max(distance, 1e-5);
    if (u_unlit < 0.5) {
        float diffuse = max(dot(n, u_toLight), 0.0);
        vec3 ambient = mix(u_groundColor, u_skyColor, n.y * 0.5 + 0.5);
        vec3 h = normalize(u_toLight + toEye);
        float specular = pow(max(dot(n, h), 0.0), 40.0) * 0.3 * (1.0 - v_dirt);
        float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.12;
        v_light = ambient + u_lightColor * diffuse;
        v_highlight = vec3(specular + rim);
    } else {
        v_light = vec3(1.0);
        v_highlight = vec3(0.0);
    }
    v_fog = clamp((distance - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0);
    gl_Position = u_viewProjection * world;
}
)";

constexpr char MeshFragmentShader[] = R"(
in vec3 v_localPosition;
in vec4 v_color;
in vec3 v_light;
in vec3 v_highlight;
in float v_fog;
in float v_dirt;
uniform vec3 u_fogColor;
out vec4 o_color;
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}
void main() {
    vec3 base = v_color.rgb;
    if (v_dirt > 0.0) {
        // Plaque: yellow-brown and darker, in blotches that stay put on the object.
        float stain = Noise(v_localPosition * 7.0);
        float amount = clamp(v_dirt * (0.35 + 0.65 * stain), 0.0, 0.9);
        base = mix(base, base * vec3(0.8, 0.66, 0.34), amount);
    }
    vec3 color = base * v_light + v_highlight;
    o_color = vec4(mix(color, u_fogColor, v_fog), v_color.a);
}
)";

constexpr char ParticleVertexShader[] = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_positionSize;
layout(location = 2) in vec4 i_color;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_corner;
out vec4 v_color;
void main() {
    vec3 p = i_positionSize.xyz + (u_cameraRight * a_corner.x + u_cameraUp * a_corner.y) * i_positionSize.w;
    v_corner = a_corner * 2.0;
    v_color = i_color;
    gl_Position = u_viewProjection * vec4(p, 1.0);
}
)";

constexpr char ParticleFragmentShader[] = R"(
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    float r = length(v_corner);
    float alpha = v_color.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (alpha <= 0.003) discard;
    o_color = vec4(v_color.rgb * (1.05 - 0.3 * r), alpha);
}
)";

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

struct Instance {
    Matrix4 model;
    Vector4 color;
    Vector4 params;
    Vector4 normal[3];  // columns of the normal matrix (w unused)
};

struct ParticleInstance {
    Vector4 positionSize;
    Vector4 color;
};

// One mesh on the GPU: interleaved position, normal, colour and, for meshes with blend shapes,
// the offsets of the first two.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    size_t vertexBytes = 0, indexBytes = 0;
    bool blendShapes = false;
    Vector3 center{0.0f};
    float radius = 0.0f;
    // The nearest of this frame's instances: solid batches go near to far, so that the depth
    // test spares the pixels behind them.
    float nearest = 0.0f;
    uint64_t nearestFrame = 0;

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
        const size_t n = m.positions.size(), stride = blend ? 22 : 10;
        scratch.resize(n * stride);
        Vector3 lo(1e30f), hi(-1e30f);
        for (size_t i = 0; i < n; ++i) {
            float* v = &scratch[i * stride];
            const Vector3 p = m.positions[i];
            const Vector3 nrm = i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0);
            const Vector4 c = i < m.colors.size() ? m.colors[i] : Vector4(1.0f);
            v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nrm.x, v[4] = nrm.y, v[5] = nrm.z;
            v[6] = c.x, v[7] = c.y, v[8] = c.z, v[9] = c.w;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            if (!blend) continue;
            for (size_t k = 0; k < 2; ++k) {
                Vector3 dp(0.0f), dn(0.0f);
                if (k < m.blendShapes.size()) {
                    const auto& s = m.blendShapes[k];
                    if (i < s.deltaPositions.size()) dp = s.deltaPositions[i];
                    if (i < s.deltaNormals.size()) dn = s.deltaNormals[i];
                    // Bounds cover the full target too.
                    lo = glm::min(lo, p + dp);
                    hi = glm::max(hi, p + dp);
                }
                float* d = v + 10 + k * 6;
                d[0] = dp.x, d[1] = dp.y, d[2] = dp.z, d[3] = dn.x, d[4] = dn.y, d[5] = dn.z;
            }
        }
        center = n ? (lo + hi) * 0.5f : Vector3(0.0f);
        radius = n ? glm::length(hi - lo) * 0.5f : 0.0f;

        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const size_t bytes = scratch.size() * sizeof(float);
        if (bytes > vertexBytes || !dynamic) {
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), scratch.data(), dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
            vertexBytes = bytes;
        } else if (bytes) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), scratch.data());
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const size_t ib = m.indices.size() * sizeof(uint32_t);
        if (ib > indexBytes || !dynamic) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ib), m.indices.data(), dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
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
            if (blend) {
                glEnableVertexAttribArray(Delta0 + k);
                glVertexAttribPointer(Delta0 + k, 3, GL_FLOAT, GL_FALSE, s, at(10 + k * 3));
            } else {
                glDisableVertexAttribArray(Delta0 + k);
            }
        }
        blendShapes = blend;
        glBindVertexArray(0);
    }
};

// The six planes of a view-projection matrix, to skip what is off screen.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(Vector3(p));
    }
    bool Sees(const Vector3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(Vector3(p), c) + p.w < -r) return false;
        return true;
    }
};

float MaxScale(const Matrix4& m) {
    return std::sqrt(std::max({glm::length2(Vector3(m[0])), glm::length2(Vector3(m[1])), glm::length2(Vector3(m[2]))}));
}

// Small, fast and repeatable; particles need no better.
struct Random {
    uint32_t state = 0x9e3779b9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state >> 8) / float(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

enum class Pass : uint8_t { Lit, Unlit, Transparent };

Pass PassOf(Material::Kind kind) {
    switch (kind) {
        case Material::Kind::Unlit: return Pass::Unlit;
        case Material::Kind::Transparent: return Pass::Transparent;
        default: return Pass::Lit;
    }
}

}  // namespace

struct SceneRenderer::Impl {
    struct DrawItem {
        GpuMesh* mesh;
        Pass pass;
        float depth;
        uint32_t instance;
    };
    struct SplineEntry {
        Ref<SplineMesh> ref;
        GpuMesh gpu;
        uint64_t version = 0;
        uint64_t frame = 0;
    };
    struct SkinEntry {
        Ref<SkinnedMeshRenderer> ref;
        GpuMesh gpu;
        MeshData baked;
        uint64_t frame = 0;
    };
    struct Emitter {
        Ref<ParticleSystem> ref;
        uint32_t playCount = 0;
        float pending = 0.0f;
        uint64_t frame = 0;
    };
    struct Particle {
        Vector3 position, velocity;
        Vector4 color;
        float size, age, life;
    };

    GlProgram meshProgram, particleProgram;
    // Uniform locations, looked up once: the frame never hashes a name.
    struct {
        GLint cameraPosition, fog, fogColor, groundColor, lightColor, skyColor, toLight, unlit, viewProjection;
    } meshUniforms{};
    struct {
        GLint viewProjection, cameraRight, cameraUp;
    } particleUniforms{};
    GLuint instanceBuffer = 0;
    size_t instanceBytes = 0;
    GLuint particleVao = 0, cornerBuffer = 0, particleBuffer = 0;
    size_t particleBytes = 0;

    std::unordered_map<std::string, GpuMesh> meshes;
    std::unordered_map<const void*, SplineEntry> splines;
    std::unordered_map<const void*, SkinEntry> skins;
    std::unordered_map<const void*, Emitter> emitters;
    std::vector<Particle> particles;

    // Reused every frame.
    std::vector<Instance> instances, ordered;
    std::vector<DrawItem> items;
    std::vector<ParticleInstance> particleInstances;
    std::vector<float> scratch;
    std::vector<const void*> stale;

    RenderStats stats;
    uint64_t frame = 0;
    Random random;
    const int dirtinessId = Material::PropertyToID("_Dirtiness");
    MaterialLibrary* previousLibrary = nullptr;
    bool installedLibrary = false;

    // Frame inputs.
    Matrix4 viewProjection{1.0f};
    Vector3 cameraPosition{0.0f}, cameraForward{0, 0, 1};
    float dt = 0.0f, fogEnd = 1e9f;

    Impl()
        : meshProgram("scene mesh", MeshVertexShader, MeshFragmentShader),
          particleProgram("scene particles", ParticleVertexShader, ParticleFragmentShader) {
        meshUniforms.cameraPosition = meshProgram.Uniform("u_cameraPosition");
        meshUniforms.fog = meshProgram.Uniform("u_fog");
        meshUniforms.fogColor = meshProgram.Uniform("u_fogColor");
        meshUniforms.groundColor = meshProgram.Uniform("u_groundColor");
        meshUniforms.lightColor = meshProgram.Uniform("u_lightColor");
        meshUniforms.skyColor = meshProgram.Uniform("u_skyColor");
        meshUniforms.toLight = meshProgram.Uniform("u_toLight");
        meshUniforms.unlit = meshProgram.Uniform("u_unlit");
        meshUniforms.viewProjection = meshProgram.Uniform("u_viewProjection");
        particleUniforms.viewProjection = particleProgram.Uniform("u_viewProjection");
        particleUniforms.cameraRight = particleProgram.Uniform("u_cameraRight");
        particleUniforms.cameraUp = particleProgram.Uniform("u_cameraUp");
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
        instances.reserve(2048);
        ordered.reserve(2048);
        items.reserve(2048);
        particles.reserve(MaxParticles);
        particleInstances.reserve(MaxParticles);
    }

    ~Impl() {
        for (auto& [name, mesh] : meshes) mesh.Release();
        for (auto& [key, entry] : splines) entry.gpu.Release();
        for (auto& [key, entry] : skins) entry.gpu.Release();
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &cornerBuffer);
        glDeleteBuffers(1, &particleBuffer);
        glDeleteVertexArrays(1, &particleVao);
        if (installedLibrary) Current<MaterialLibrary>::Set(previousLibrary);
    }

    static constexpr size_t MaxParticles = 6000;

    GpuMesh* Procedural(const std::string& name) {
        auto it = meshes.find(name);
        if (it != meshes.end()) return it->second.indexCount ? &it->second : nullptr;
        GpuMesh& gpu = meshes[name];
        if (const MeshData* data = ProceduralMeshes::Find(name)) {
            gpu.Upload(*data, false, scratch);
            ++stats.uploads;
        }
        return gpu.indexCount ? &gpu : nullptr;
    }

    void Add(GpuMesh* mesh, const Matrix4& model, const Material& material, float blend0, float blend1) {
        if (!mesh || mesh->indexCount == 0) return;
        const Vector3 center = Vector3(model * Vector4(mesh->center, 1.0f));
        if (!frustum->Sees(center, mesh->radius * MaxScale(model))) return;
        const Pass pass = PassOf(material.kind);
        const float radius = mesh->radius * MaxScale(model), distance = glm::length(center - cameraPosition);
        if (distance - radius > fogEnd) return;  // lost in the fog
        // Smaller than a pixel across: nothing a player could see, and a software rasteriser
        // pays for every vertex of it.
        if (pixelsPerUnit > 0 && distance > radius && radius * pixelsPerUnit < 0.5f * (distance - radius)) return;
        const Vector4 params(material.GetFloat(dirtinessId), blend0, blend1, 0.0f);
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        instances.push_back({model, material.color, params, {Vector4(normal[0], 0), Vector4(normal[1], 0), Vector4(normal[2], 0)}});
        const float depth = glm::dot(center - cameraPosition, cameraForward);
        items.push_back({mesh, pass, depth, uint32_t(instances.size() - 1)});
        if (mesh->nearestFrame != frame || depth < mesh->nearest) mesh->nearest = depth;
        mesh->nearestFrame = frame;
    }

    void Collect(GameObject& object) {
        if (!object.ActiveSelf()) return;
        for (const auto& component : object.Components()) {
            Component* c = component.get();
            if (!c->Enabled()) continue;
            if (auto* renderer = dynamic_cast<MeshRenderer*>(c)) {
                if (!renderer->mesh.empty())
                    Add(Procedural(renderer->mesh), object.GetTransform().LocalToWorldMatrix(), *renderer->SharedMaterial(), 0, 0);
            } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(c)) {
                CollectSkinned(object, *skinned);
            } else if (auto* spline = dynamic_cast<SplineMesh*>(c)) {
                CollectSpline(object, *spline);
            } else if (auto* system = dynamic_cast<ParticleSystem*>(c)) {
                Emit(*system);
            } else if (auto* shadow = dynamic_cast<BlobShadow*>(c)) {
                CollectShadow(object, *shadow);
            }
        }
        for (const auto& child : object.Children()) Collect(*child);
    }

    void CollectSkinned(GameObject& object, SkinnedMeshRenderer& renderer) {
        const Matrix4 model = object.GetTransform().LocalToWorldMatrix();
        const MeshData* data = ProceduralMeshes::Find(renderer.mesh);
        if (!data) return;
        if (!renderer.HasBones() || !data->IsSkinned()) {
            Add(Procedural(renderer.mesh), model, *renderer.SharedMaterial(), renderer.GetBlendShapeWeight(0) * 0.01f,
                renderer.GetBlendShapeWeight(1) * 0.01f);
            return;
        }
        SkinEntry& entry = skins[&renderer];
        if (entry.ref.Get() != &renderer) {
            entry.ref.Reset(&renderer);
            entry.gpu.Release();
        }
        entry.frame = frame;
        renderer.BakeMesh(*data, entry.baked);
        entry.gpu.Upload(entry.baked, true, scratch);
        ++stats.uploads;
        Add(&entry.gpu, model, *renderer.SharedMaterial(), 0, 0);
    }

    void CollectSpline(GameObject& object, SplineMesh& spline) {
        static const Material plain;
        const Material* material = &plain;
        if (auto* renderer = object.GetComponent<MeshRenderer>()) {
            if (!renderer->Enabled()) return;
            material = renderer->SharedMaterial().get();
        }
        SplineEntry& entry = splines[&spline];
        if (entry.ref.Get() != &spline) {
            entry.ref.Reset(&spline);
            entry.version = 0;
        }
        entry.frame = frame;
        const MeshData& mesh = spline.GetMesh();
        if (entry.version != spline.MeshVersion()) {
            entry.version = spline.MeshVersion();
            if (mesh.Empty()) {
                entry.gpu.indexCount = 0;
            } else {
                entry.gpu.Upload(mesh, true, scratch);
                ++stats.uploads;
            }
        }
        if (entry.gpu.indexCount) Add(&entry.gpu, object.GetTransform().LocalToWorldMatrix(), *material, 0, 0);
    }

    void CollectShadow(GameObject& object, BlobShadow& shadow) {
        const Transform& ground = object.GetTransform();
        const Transform* target = shadow.target.Get();
        const Vector3 at = target ? target->Position() : ground.Position();
        const float groundY = ground.Position().y;
        const float height = std::max(0.0f, at.y - groundY);
        const float fade = shadow.fadeHeight > 0 ? std::clamp(1.0f - height / shadow.fadeHeight, 0.0f, 1.0f) : 1.0f;
        if (fade <= 0.0f) return;
        static Material material = [] {
            Material m("BlobShadow");
            m.kind = Material::Kind::Transparent;
            return m;
        }();
        material.color = Vector4(0, 0, 0, shadow.opacity * fade);
        const float r = shadow.radius * (1.0f + 0.25f * height);
        const Matrix4 model = glm::scale(glm::translate(Matrix4(1.0f), Vector3(at.x, groundY + 0.08f, at.z)), Vector3(r, 1.0f, r));
        Add(Procedural("shadow"), model, material, 0, 0);
    }

    void Emit(ParticleSystem& system) {
        Emitter& e = emitters[&system];
        if (e.ref.Get() != &system) {
            e = Emitter();
            e.ref.Reset(&system);
        }
        e.frame = frame;
        if (!system.IsPlaying()) {
            e.playCount = system.PlayCount();
            e.pending = 0.0f;
            return;
        }
        int count = 0;
        if (e.playCount != system.PlayCount()) {
            e.playCount = system.PlayCount();
            count += std::max(0, system.burstCount);
        }
        e.pending += std::max(0.0f, system.rateOverTime) * dt;
        const int steady = int(e.pending);
        e.pending -= float(steady);
        count += steady;
        const Transform& t = system.GetTransform();
        const Vector3 origin = t.Position(), forward = t.Forward();
        for (int i = 0; i < count && particles.size() < MaxParticles; ++i) {
            const Vector3 jitter(random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1));
            Vector3 direction = jitter * 0.8f + Vector3(0, 1.1f, 0) + forward * 0.3f;
            direction = glm::normalize(direction);
            Particle p;
            p.position = origin + jitter * (system.startSize * 0.4f);
            p.velocity = direction * system.startSpeed * random.Range(0.6f, 1.2f);
            p.color = system.startColor;
            p.size = system.startSize * random.Range(0.8f, 1.2f);
            p.age = 0.0f;
            p.life = std::max(0.05f, system.startLifetime * random.Range(0.8f, 1.1f));
            particles.push_back(p);
        }
    }

    void Simulate() {
        for (size_t i = 0; i < particles.size();) {
            Particle& p = particles[i];
            p.age += dt;
            if (p.age >= p.life) {
                p = particles.back();
                particles.pop_back();
                continue;
            }
            p.velocity *= std::max(0.0f, 1.0f - 1.5f * dt);
            p.velocity.y += 0.4f * dt;
            p.position += p.velocity * dt;
            ++i;
        }
    }

    // Forgets what left the scene (an entry not seen for a while, or whose object is gone).
    void Sweep() {
        if (frame % 120 != 0) return;
        auto sweep = [this](auto& map, auto release) {
            stale.clear();
            for (auto& [key, entry] : map)
                if (!entry.ref || entry.frame + 120 < frame) stale.push_back(key);
            for (const void* key : stale) {
                release(map[key]);
                map.erase(key);
            }
        };
        sweep(splines, [](SplineEntry& e) { e.gpu.Release(); });
        sweep(skins, [](SkinEntry& e) { e.gpu.Release(); });
        sweep(emitters, [](Emitter&) {});
    }

    void BindInstances(size_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const size_t base = first * sizeof(Instance);
        for (GLuint k = 0; k < 9; ++k) {
            glEnableVertexAttribArray(Model0 + k);
            glVertexAttribPointer(Model0 + k, k < 6 ? 4 : 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(base + k * sizeof(Vector4)));
            glVertexAttribDivisor(Model0 + k, 1);
        }
    }

    void DrawItems(size_t from, size_t to) {
        // Runs of one mesh and one pass become one instanced draw.
        Pass current = Pass::Lit;
        bool first = true;
        for (size_t i = from; i < to;) {
            size_t j = i + 1;
            while (j < to && items[j].mesh == items[i].mesh && items[j].pass == items[i].pass) ++j;
            GpuMesh& mesh = *items[i].mesh;
            if (first || items[i].pass != current) {
                current = items[i].pass;
                first = false;
                glUniform1f(meshUniforms.unlit, current == Pass::Unlit ? 1.0f : 0.0f);
            }
            glBindVertexArray(mesh.vao);
            BindInstances(i);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(j - i));
            ++stats.drawCalls;
            stats.triangles += long(mesh.indexCount / 3) * long(j - i);
            i = j;
        }
    }

    const Frustum* frustum = nullptr;
    float pixelsPerUnit = 0.0f;

    void Render(Scene& scene, const Camera& camera, int width, int height, float unscaledDeltaTime,
                const SceneRenderer& settings) {
        stats = RenderStats();
        ++frame;
        dt = std::clamp(unscaledDeltaTime, 0.0f, 0.25f);
        width = std::max(1, width);
        height = std::max(1, height);

        const float aspect = float(width) / float(height);
        const Matrix4 flipZ = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
        const Matrix4 projection =
            camera.orthographic
                ? glm::ortho(-camera.orthographicSize * aspect, camera.orthographicSize * aspect, -camera.orthographicSize,
                             camera.orthographicSize, camera.nearClipPlane, camera.farClipPlane) * flipZ
                : glm::perspective(camera.fieldOfView * Math::Deg2Rad, aspect, camera.nearClipPlane, camera.farClipPlane) * flipZ;
        viewProjection = projection * camera.WorldToCameraMatrix();
        // On screen, a unit at distance d spans pixelsPerUnit / d pixels (perspective only).
        pixelsPerUnit = camera.orthographic ? 0.0f : 0.5f * float(height) * projection[1][1];
        fogEnd = std::max(settings.fogEnd, settings.fogStart + 1.0f);
        const Transform& eye = camera.GetTransform();
        cameraPosition = eye.Position();
        cameraForward = eye.Forward();
        const Frustum view(viewProjection);
        frustum = &view;

        instances.clear();
        items.clear();
        for (const auto& root : scene.Roots()) Collect(*root);
        Simulate();
        Sweep();

        // Solid first, grouped by pass and mesh; see-through after, far to near.
        auto split = std::partition(items.begin(), items.end(), [](const DrawItem& d) { return d.pass != Pass::Transparent; });
        std::sort(items.begin(), split, [](const DrawItem& a, const DrawItem& b) {
            if (a.pass != b.pass) return a.pass < b.pass;
            if (a.mesh->nearest != b.mesh->nearest) return a.mesh->nearest < b.mesh->nearest;
            return a.mesh < b.mesh;
        });
        std::sort(split, items.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
        ordered.clear();
        for (const auto& item : items) ordered.push_back(instances[item.instance]);
        stats.instances = int(items.size());

        glViewport(0, 0, width, height);
        const Vector4 bg = camera.backgroundColor;
        glClearColor(bg.x, bg.y, bg.z, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const size_t bytes = ordered.size() * sizeof(Instance);
        if (bytes > instanceBytes) {
            instanceBytes = std::max(bytes, instanceBytes * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceBytes), nullptr, GL_STREAM_DRAW);
        }
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), ordered.data());

        meshProgram.Use();
        glUniformMatrix4fv(meshUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        const Vector3 toLight = -glm::normalize(settings.lightDirection);
        glUniform3fv(meshUniforms.toLight, 1, glm::value_ptr(toLight));
        glUniform3fv(meshUniforms.lightColor, 1, glm::value_ptr(settings.lightColor));
        glUniform3fv(meshUniforms.skyColor, 1, glm::value_ptr(settings.skyAmbient));
        glUniform3fv(meshUniforms.groundColor, 1, glm::value_ptr(settings.groundAmbient));
        glUniform3fv(meshUniforms.cameraPosition, 1, glm::value_ptr(cameraPosition));
        const Vector3 fogColor(bg);
        glUniform3fv(meshUniforms.fogColor, 1, glm::value_ptr(fogColor));
        glUniform2f(meshUniforms.fog, settings.fogStart, std::max(settings.fogEnd, settings.fogStart + 1.0f));
        // Meshes without blend shapes read these constants instead.
        for (GLuint k = 0; k < 4; ++k) glVertexAttrib3f(Delta0 + k, 0.0f, 0.0f, 0.0f);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // the scene winds clockwise seen from the front
        glDisable(GL_BLEND);
        const size_t solid = size_t(split - items.begin());
        DrawItems(0, solid);

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(solid, items.size());

        DrawParticles(eye);

        glBindVertexArray(0);
        glUseProgram(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        frustum = nullptr;
    }

    void DrawParticles(const Transform& eye) {
        particleInstances.clear();
        for (const Particle& p : particles) {
            const float t = p.age / p.life;
            Vector4 color = p.color;
            color.w *= std::min(1.0f, t * 8.0f) * (1.0f - t);
            particleInstances.push_back({Vector4(p.position, p.size * (0.7f + 0.6f * t)), color});
        }
        stats.particles = int(particleInstances.size());
        if (particleInstances.empty()) return;
        glDisable(GL_CULL_FACE);
        particleProgram.Use();
        glUniformMatrix4fv(particleUniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        const Vector3 right = eye.Right(), up = eye.Up();
        glUniform3fv(particleUniforms.cameraRight, 1, glm::value_ptr(right));
        glUniform3fv(particleUniforms.cameraUp, 1, glm::value_ptr(up));
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        const size_t bytes = particleInstances.size() * sizeof(ParticleInstance);
        if (bytes > particleBytes) {
            particleBytes = std::max(bytes, particleBytes * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleBytes), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), particleInstances.data());
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(particleInstances.size()));
        ++stats.drawCalls;
        stats.triangles += 2L * long(particleInstances.size());
    }
};

SceneRenderer::SceneRenderer(MaterialLibrary* materials) : _impl(std::make_unique<Impl>()) {
    if (materials) {
        _impl->previousLibrary = Current<MaterialLibrary>::Get();
        _impl->installedLibrary = true;
        Current<MaterialLibrary>::Set(materials);
    }
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Render(Scene& scene, const Camera& camera, int width, int height, float unscaledDeltaTime) {
    _impl->Render(scene, camera, width, height, unscaledDeltaTime, *this);
}

const SceneRenderer::RenderStats& SceneRenderer::Stats() const { return _impl->stats; }

}  // namespace Engine::Gl
