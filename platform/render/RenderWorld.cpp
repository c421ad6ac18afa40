#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Math.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/SplineMesh.h"

namespace Engine {

namespace {

// The six planes of a view-projection matrix, to skip what is off screen.
struct Frustum {
    // Each plane is (normal, offset): dot(normal, point) + offset is the distance inward, negative
    // outside.
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m) {
        // glm stores columns, so the transpose makes t[i] row i of the matrix. A point is inside
        // when -w <= x, y, z <= w in clip space, and each of those six tests is the last row plus
        // or minus another one.
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // Scaled so the normals have unit length; without this, Sees could not compare a plane's
        // result with a radius in world units.
        for (auto& p : planes) p /= glm::length(Vector3(p));
    }
    // True for a sphere that touches the view. It may also pass one just outside a corner, since
    // the planes are tested one by one, but it does not reject a visible sphere.
    bool Sees(const Vector3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(Vector3(p), c) + p.w < -r) return false;
        return true;
    }
};

// The longest of the three axis columns, so a bounding sphere grows by the largest axis: a scale
// of (1, 3, 2) gives 3. Comparing squared lengths leaves one square root to take.
float MaxScale(const Matrix4& m) {
    return std::sqrt(std::max({glm::length2(Vector3(m[0])), glm::length2(Vector3(m[1])), glm::length2(Vector3(m[2]))}));
}

// Small, fast and repeatable; particles need no better.
struct Random {
    // Must not be 0: the shifts and xors below would then give 0 for ever. From any other value
    // they do not reach 0.
    uint32_t state = 0x9e3779b9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
        return float(state >> 8) / float(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

RenderPass PassOf(Material::Kind kind) {
    switch (kind) {
    case Material::Kind::Unlit: return RenderPass::Unlit;
    case Material::Kind::Transparent: return RenderPass::Transparent;
    default: return RenderPass::Lit;
    }
}

// The box round the mesh and the blend shape targets.
void Bound(RenderMesh& mesh) {
    // Needs mesh.data set. Two blend shapes are looked at because a candidate carries two weights
    // for them. A box from (0, 0, 0) to (2, 4, 4) gives the centre (1, 2, 2) and half the
    // diagonal, 3, as radius.
    const MeshData& m = *mesh.data;
    Vector3 lo(1e30f), hi(-1e30f);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        lo = glm::min(lo, m.positions[i]);
        hi = glm::max(hi, m.positions[i]);
        for (size_t k = 0; k < std::min<size_t>(2, m.blendShapes.size()); ++k)
            if (i < m.blendShapes[k].deltaPositions.size()) {
                lo = glm::min(lo, m.positions[i] + m.blendShapes[k].deltaPositions[i]);
                hi = glm::max(hi, m.positions[i] + m.blendShapes[k].deltaPositions[i]);
            }
    }
    // With no vertices, lo and hi still hold their huge starting values, so the bounds are set to
    // zero instead.
    const bool any = !m.positions.empty();
    mesh.center = any ? (lo + hi) * 0.5f : Vector3(0.0f);
    mesh.radius = any ? glm::length(hi - lo) * 0.5f : 0.0f;
}

}  // namespace

struct RenderWorld::Impl {
    // A procedural mesh and its lighter stand-ins, lightest last, each with the smallest size on
    // screen (radius in pixels) it is good for.
    struct MeshSlot {
        RenderMesh lods[ProceduralMeshes::MaxLevelsOfDetail];
        float minPixels[ProceduralMeshes::MaxLevelsOfDetail] = {};
        // Levels in use, filled from 0 without gaps. 0 marks a slot with nothing to draw.
        int count = 0;
        int listIndex[ProceduralMeshes::MaxLevelsOfDetail] = {};  // in this frame's list, -1: not yet
    };
    struct SplineEntry {
        // The maps are keyed by address, and a new object may get the address of a dead one. The
        // Ref tells them apart.
        Ref<SplineMesh> ref;
        uint32_t slot = 0;
        uint64_t version = ~uint64_t(0);
        // The Step that last saw the object. Step counts from 1, so 0 means the entry is new and
        // owns no slot yet.
        uint64_t frame = 0;
    };
    struct SkinEntry {
        Ref<SkinnedMeshRenderer> ref;
        uint32_t slot = 0;
        // The slot's mesh points here. That holds while the map grows, because unordered_map does
        // not move its elements.
        MeshData baked;
        uint64_t frame = 0;
    };
    struct Emitter {
        Ref<ParticleSystem> ref;
        // The system's PlayCount at the last look; a difference means it was started again and
        // owes a burst.
        uint32_t playCount = 0;
        // The fraction of a particle still owed by the steady rate.
        float pending = 0.0f;
        uint64_t frame = 0;
    };
    struct Particle {
        Vector3 position, velocity;
        Vector4 color;
        float size, age, life;
    };
    // What Step found to draw, before the camera is known.
    struct Candidate {
        // An index and not a pointer, since slots may move in memory when a new one is added.
        uint32_t slot;
        RenderPass pass;
        Matrix4 model;
        Vector4 color;
        Vector4 params;
    };
    struct PendingShadow {
        Vector3 base, tip;
        float groundY, radius, opacity, fadeHeight;
    };
    struct Item {
        uint32_t mesh;  // in the list
        RenderPass pass;
        float depth;
        uint32_t candidate;
        int level;
        float pixels;   // radius on screen
        bool kept;      // close or big: the budget leaves it at its level while it can
        int part = -1;  // of its mesh (MeshData::parts); -1: all of it
    };

    std::vector<MeshSlot> slots;
    std::vector<uint32_t> freeSlots;
    std::unordered_map<std::string, uint32_t> procedural;  // name to slot; a miss is a slot of none
    std::unordered_map<const void*, SplineEntry> splines;
    std::unordered_map<const void*, SkinEntry> skins;
    std::unordered_map<const void*, Emitter> emitters;
    std::vector<Particle> particles;
    std::vector<Candidate> candidates;
    std::vector<PendingShadow> pendingShadows;  // cast when the camera is known, after these
    size_t shadowCandidates = 0;
    int shadowSlot = -1;
    std::vector<Item> items;
    std::vector<uint32_t> bySize;
    std::vector<float> nearest;  // per list mesh
    std::vector<const void*> stale;
    RenderList list;
    // The scene's own light and sky, found by this frame's Step.
    RenderEnvironment settings;
    bool hasSettings = false;

    // The view of the Build under way, for the parts of big meshes.
    const Frustum* view = nullptr;
    Vector3 viewFrom{0.0f};

    uint64_t frame = 0, nextKey = 1;
    float dt = 0.0f;
    Random random;
    // Looked up once here, so Add does not search by name for each renderer.
    const int dirtinessId = Material::PropertyToID("_Dirtiness");

    uint32_t NewSlot() {
        if (!freeSlots.empty()) {
            const uint32_t slot = freeSlots.back();
            freeSlots.pop_back();
            // Wiped on reuse, so the old key goes too and the next owner takes a new one instead
            // of passing for the old mesh.
            slots[slot] = MeshSlot();
            return slot;
        }
        slots.emplace_back();
        return uint32_t(slots.size() - 1);
    }

    // The slot of a procedural mesh by name, or -1 for a name no mesh has.
    int Procedural(const std::string& name) {
        auto it = procedural.find(name);
        if (it != procedural.end()) return int(it->second);
        // A name without a mesh gets a slot as well, with count 0. Later calls then find it in the
        // map and do not search again; Add and CollectShadow skip such slots by their count.
        const uint32_t slot = NewSlot();
        MeshSlot& s = slots[slot];
        for (int level = 0; level < ProceduralMeshes::MaxLevelsOfDetail; ++level) {
            const MeshData* data = ProceduralMeshes::Find(name, level);
            // Stops at the first level missing, which keeps the levels contiguous for the code
            // that steps from one to the next.
            if (!data || data->Empty()) break;
            RenderMesh& mesh = s.lods[s.count];
            mesh.data = data;
            mesh.key = nextKey++;
            // Stays at 1, as these meshes do not change after they are made.
            mesh.version = 1;
            Bound(mesh);
            s.minPixels[s.count] = ProceduralMeshes::MinPixels(name, level);
            ++s.count;
        }
        procedural.emplace(name, slot);
        return int(slot);
    }

    void Add(uint32_t slot, const Matrix4& model, const Material& material, float blend0, float blend1, float flash) {
        if (slots[slot].count == 0) return;
        candidates.push_back({slot, PassOf(material.kind), model, material.color,
                              Vector4(material.GetFloat(dirtinessId), blend0, blend1, std::clamp(flash, 0.0f, 1.0f))});
    }

    // An object's world matrix, worked out when something on it or below it needs it, and from
    // its parent's: the walk does each matrix once instead of redoing a renderer's whole parent
    // chain (the same sums in the same order as Transform::LocalToWorldMatrix).
    struct WorldPose {
        const WorldPose* parent;
        const Transform& transform;
        mutable bool known = false;
        mutable Matrix4 matrix;
        const Matrix4& Get() const {
            if (!known) {
                matrix = parent ? Math::AffineProduct(parent->Get(), transform.LocalMatrix())
                                : transform.LocalToWorldMatrix();
                known = true;
            }
            return matrix;
        }
    };

    // What the walk does with a component, by its exact class: the drawn kinds are few and none
    // is derived from in the game. Kept by the address of the class's type_info: comparing two
    // type_infos compares their names' text whenever they differ, as they do for most components.
    enum class Kind : uint8_t { Other, Mesh, Skinned, Spline, Particles, Shadow, Settings };
    std::unordered_map<const std::type_info*, Kind> kinds;

    Kind KindOf(const std::type_info& type) {
        auto it = kinds.find(&type);
        if (it != kinds.end()) return it->second;
        Kind kind = Kind::Other;
        if (type == typeid(MeshRenderer))
            kind = Kind::Mesh;
        else if (type == typeid(SkinnedMeshRenderer))
            kind = Kind::Skinned;
        else if (type == typeid(SplineMesh))
            kind = Kind::Spline;
        else if (type == typeid(ParticleSystem))
            kind = Kind::Particles;
        else if (type == typeid(BlobShadow))
            kind = Kind::Shadow;
        else if (type == typeid(RenderSettings))
            kind = Kind::Settings;
        kinds.emplace(&type, kind);
        return kind;
    }

    void Collect(GameObject& object, const WorldPose* parent) {
        if (!object.ActiveSelf()) return;
        const WorldPose pose{parent, object.GetTransform(), false, Matrix4(1.0f)};
        for (const auto& component : object.Components()) {
            Component* c = component.get();
            if (!c->Enabled()) continue;
            const Kind kind = KindOf(typeid(*c));
            if (kind == Kind::Other) continue;
            if (kind == Kind::Mesh) {
                auto& renderer = static_cast<MeshRenderer&>(*c);
                if (renderer.mesh.empty()) continue;
                const int slot = Procedural(renderer.mesh);
                if (slot >= 0) Add(uint32_t(slot), pose.Get(), *renderer.SharedMaterial(), 0, 0, renderer.flash);
            } else if (kind == Kind::Skinned) {
                CollectSkinned(pose.Get(), static_cast<SkinnedMeshRenderer&>(*c));
            } else if (kind == Kind::Spline) {
                CollectSpline(object, pose.Get(), static_cast<SplineMesh&>(*c));
            } else if (kind == Kind::Particles) {
                Emit(static_cast<ParticleSystem&>(*c));
            } else if (kind == Kind::Shadow) {
                CollectShadow(object, static_cast<BlobShadow&>(*c));
            } else if (kind == Kind::Settings) {
                if (!hasSettings) settings = static_cast<RenderSettings&>(*c).environment;
                hasSettings = true;
            }
        }
        for (const auto& child : object.Children()) Collect(*child, &pose);
    }

    void CollectSkinned(const Matrix4& model, SkinnedMeshRenderer& renderer) {
        const MeshData* data = ProceduralMeshes::Find(renderer.mesh);
        if (!data) return;
        if (!renderer.HasBones() || !data->IsSkinned()) {
            Add(uint32_t(Procedural(renderer.mesh)), model, *renderer.SharedMaterial(),
                renderer.GetBlendShapeWeight(0) * 0.01f, renderer.GetBlendShapeWeight(1) * 0.01f, renderer.flash);
            return;
        }
        SkinEntry& entry = skins[&renderer];
        if (entry.ref.Get() != &renderer) {
            if (entry.ref || entry.frame) freeSlots.push_back(entry.slot);
            entry = SkinEntry();
            entry.ref.Reset(&renderer);
            entry.slot = NewSlot();
        }
        entry.frame = frame;
        renderer.BakeMesh(*data, entry.baked);
        MeshSlot& s = slots[entry.slot];
        s.count = entry.baked.Empty() ? 0 : 1;
        RenderMesh& mesh = s.lods[0];
        if (!mesh.key) mesh.key = nextKey++;
        mesh.data = &entry.baked;
        mesh.dynamic = true;
        ++mesh.version;
        Bound(mesh);
        s.minPixels[0] = 0.0f;
        Add(entry.slot, model, *renderer.SharedMaterial(), 0, 0, renderer.flash);
    }

    void CollectSpline(GameObject& object, const Matrix4& model, SplineMesh& spline) {
        static const Material plain;
        const Material* material = &plain;
        float flash = 0.0f;
        if (auto* renderer = object.GetComponent<MeshRenderer>()) {
            if (!renderer->Enabled()) return;
            material = renderer->SharedMaterial().get();
            flash = renderer->flash;
        }
        SplineEntry& entry = splines[&spline];
        if (entry.ref.Get() != &spline) {
            if (entry.ref || entry.frame) freeSlots.push_back(entry.slot);
            entry = SplineEntry();
            entry.ref.Reset(&spline);
            entry.slot = NewSlot();
        }
        entry.frame = frame;
        const MeshData& data = spline.GetMesh();
        MeshSlot& s = slots[entry.slot];
        RenderMesh& mesh = s.lods[0];
        if (entry.version != spline.MeshVersion() || mesh.data != &data) {
            entry.version = spline.MeshVersion();
            if (!mesh.key) mesh.key = nextKey++;
            mesh.data = &data;
            mesh.dynamic = true;
            ++mesh.version;
            Bound(mesh);
        }
        s.count = data.Empty() ? 0 : 1;
        Add(entry.slot, model, *material, 0, 0, flash);
    }

    void CollectShadow(GameObject& object, BlobShadow& shadow) {
        const Transform& ground = object.GetTransform();
        const Transform* target = shadow.target.Get();
        const Transform* tip = shadow.tip.Get();
        PendingShadow p;
        p.base = target ? target->Position() : ground.Position();
        p.tip = tip ? tip->Position() : p.base;
        p.groundY = ground.Position().y;
        p.radius = shadow.radius;
        p.opacity = shadow.opacity;
        p.fadeHeight = shadow.fadeHeight;
        pendingShadows.push_back(p);
        // Looked up here: a slot made while a list is built would miss that list's bookkeeping.
        shadowSlot = Procedural("shadow");
    }

    // A shadow lies where the eye expects it: at the foot of what casts it as seen from the camera
    // (where the line from the eye through its base meets the ground, so that a lifted tube still
    // stands on its shadow on screen), and stretches from there as far as the sun throws its tip.
    // The sun's direction is taken as seen from the camera's heading (its x to the right of the
    // view, its z ahead), whichever way the track turns, so a shadow never falls towards the eye.
    void CastShadows(const RenderEnvironment& light, const Transform& eye) {
        candidates.resize(shadowCandidates);
        if (pendingShadows.empty()) return;
        const int slot = shadowSlot;
        if (slot < 0 || slots[uint32_t(slot)].count == 0) return;
        const Vector3 from = eye.Position();
        Vector3 ahead = eye.Forward();
        ahead.y = 0.0f;
        ahead = glm::length2(ahead) > 1e-8f ? glm::normalize(ahead) : Vector3(0, 0, 1);
        const Vector3 right(ahead.z, 0.0f, -ahead.x);
        const Vector3 sun =
            glm::length2(light.lightDirection) > 1e-8f ? glm::normalize(light.lightDirection) : Vector3(0, -1, 0);
        // A low sun would throw them far off; past 45 degrees they fall as at 45.
        Vector3 throwPerHeight = (right * sun.x + ahead * sun.z) / std::max(0.7071f, -sun.y);
        if (glm::length(throwPerHeight) > 1.0f) throwPerHeight = glm::normalize(throwPerHeight);
        for (const PendingShadow& s : pendingShadows) {
            const float height = std::max(0.0f, s.base.y - s.groundY);
            const float fade = s.fadeHeight > 0 ? std::clamp(1.0f - height / s.fadeHeight, 0.0f, 1.0f) : 1.0f;
            if (fade <= 0.0f) continue;
            Vector3 foot(s.base.x, s.groundY, s.base.z);
            const float eyeHeight = from.y - s.groundY;
            if (height > 0.0f && eyeHeight > height + 0.5f) {
                Vector3 away = foot - Vector3(from.x, s.groundY, from.z);
                // Along the eye's line, but never more than a couple of units off.
                Vector3 slide = away * (height / (eyeHeight - height));
                if (glm::length(slide) > 2.5f) slide = glm::normalize(slide) * 2.5f;
                foot += slide;
            }
            const Vector3 reach = throwPerHeight * std::max(0.0f, s.tip.y - s.groundY);
            Vector3 along = (Vector3(s.tip.x, s.groundY, s.tip.z) - Vector3(s.base.x, s.groundY, s.base.z)) + reach;
            along.y = 0.0f;
            const float length = glm::length(along);
            const float r = s.radius * (1.0f + 0.2f * height);
            const Vector3 centre = foot + along * 0.5f;
            Matrix4 model = glm::translate(Matrix4(1.0f), Vector3(centre.x, s.groundY + 0.08f, centre.z));
            if (length > 1e-4f) model = glm::rotate(model, std::atan2(along.x, along.z), Vector3(0, 1, 0));
            model = glm::scale(model, Vector3(r, 1.0f, r + 0.5f * length));
            candidates.push_back(
                {uint32_t(slot), RenderPass::Transparent, model, Vector4(0, 0, 0, s.opacity * fade), Vector4(0.0f)});
        }
    }

    void Emit(ParticleSystem& system) {
        Emitter& e = emitters[&system];
        if (e.ref.Get() != &system) {
            e = Emitter();
            e.ref.Reset(&system);
        }
        e.frame = frame;
        if (!system.IsPlaying()) {
            // Kept up to date while stopped, so a play that began and ended between two Steps does
            // not cause a late burst.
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
        // Whole particles go out now and the rest waits: a rate of 10 with dt 0.25 gives 2.5, so 2
        // are emitted and 0.5 carries over. Without the carry, low rates at short frames would
        // emit nothing.
        const int steady = int(e.pending);
        e.pending -= float(steady);
        count += steady;
        const Transform& t = system.GetTransform();
        const Vector3 origin = t.Position(), forward = t.Forward();
        // What does not fit in the pool is dropped, not saved for a later frame.
        for (int i = 0; i < count && particles.size() < MaxParticles; ++i) {
            const Vector3 jitter(random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1));
            // The upward 1.1 outweighs the jitter's lowest -0.8, so the particles tend to rise,
            // leaning a little along the emitter's forward.
            Vector3 direction = jitter * 0.8f + Vector3(0, 1.1f, 0) + forward * 0.3f;
            direction = glm::normalize(direction);
            Particle p;
            p.position = origin + jitter * (system.startSize * 0.4f);
            p.velocity = direction * system.startSpeed * random.Range(0.6f, 1.2f);
            p.color = system.startColor;
            p.size = system.startSize * random.Range(0.8f, 1.2f);
            p.age = 0.0f;
            // The floor keeps life above zero, as Build divides age by it.
            p.life = std::max(0.05f, system.startLifetime * random.Range(0.8f, 1.1f));
            particles.push_back(p);
        }
    }

    void Simulate() {
        for (size_t i = 0; i < particles.size();) {
            Particle& p = particles[i];
            p.age += dt;
            if (p.age >= p.life) {
                // Filled from the end, so removal is cheap but the order changes. The index stays
                // put because the particle moved in has not been advanced yet.
                p = particles.back();
                particles.pop_back();
                continue;
            }
            // Drag: a step of 0.1 keeps 85 percent of the velocity. The slight lift follows, and
            // the position then uses the new velocity.
            p.velocity *= std::max(0.0f, 1.0f - 1.5f * dt);
            p.velocity.y += 0.4f * dt;
            p.position += p.velocity * dt;
            ++i;
        }
    }

    // Forgets what left the scene (an entry not seen for a while, or whose object is gone).
    void Sweep() {
        // The maps are searched once in 120 frames, so an entry can outlive its object for a
        // while; the Ref checks in the collecting methods cover that time.
        if (frame % 120 != 0) return;
        auto sweep = [this](auto& map, bool ownsSlot) {
            // Keys are gathered first and erased afterwards, since erasing inside the loop would
            // invalidate its iterator.
            stale.clear();
            for (auto& [key, entry] : map)
                if (!entry.ref || entry.frame + 120 < frame) stale.push_back(key);
            for (const void* key : stale) {
                if (ownsSlot) freeSlots.push_back(SlotOf(map[key]));
                map.erase(key);
            }
        };
        sweep(splines, true);
        sweep(skins, true);
        sweep(emitters, false);
    }
    static uint32_t SlotOf(const SplineEntry& e) { return e.slot; }
    static uint32_t SlotOf(const SkinEntry& e) { return e.slot; }
    // Lets the shared lambda compile for emitters, which own no slot; ownsSlot is false there, so
    // this value is not used.
    static uint32_t SlotOf(const Emitter&) { return 0; }

    void Step(Scene& scene, float deltaTime) {
        ++frame;
        dt = std::clamp(deltaTime, 0.0f, 0.25f);
        candidates.clear();
        pendingShadows.clear();
        hasSettings = false;
        for (const auto& root : scene.Roots()) Collect(*root, nullptr);
        shadowCandidates = candidates.size();
        Simulate();
        Sweep();
    }

    // The list's index for this slot's mesh of detail `level`, added on first use this frame.
    uint32_t ListMesh(uint32_t slot, int level) {
        // Valid for one Build, which resets the indices when it clears the list.
        MeshSlot& s = slots[slot];
        if (s.listIndex[level] < 0) {
            s.listIndex[level] = int(list.meshes.size());
            list.meshes.push_back(s.lods[level]);
            nearest.push_back(1e30f);
        }
        return uint32_t(s.listIndex[level]);
    }

    const MeshData& DataOf(const Item& item) const {
        return *slots[candidates[item.candidate].slot].lods[item.level].data;
    }

    // Whether any of a part could be seen: in the view, and not all of it turned away. Cones are
    // only trusted where the object is scaled alike on every axis.
    bool Sees(const Candidate& c, const MeshData::Part& part) const {
        const Vector3 center = Vector3(c.model * Vector4(part.center, 1.0f));
        const Vector3 scales(glm::length(Vector3(c.model[0])), glm::length(Vector3(c.model[1])),
                             glm::length(Vector3(c.model[2])));
        const float scale = std::max({scales.x, scales.y, scales.z}), radius = part.radius * scale;
        if (!view->Sees(center, radius)) return false;
        if (part.coneCutoff >= 1.0f || std::min({scales.x, scales.y, scales.z}) < scale * 0.98f) return true;
        const Vector3 axis = glm::normalize(Vector3(c.model * Vector4(part.coneAxis, 0.0f)));
        const Vector3 toPart = center - viewFrom;
        return glm::dot(toPart, axis) < part.coneCutoff * glm::length(toPart) + radius;
    }

    long Triangles(const Item& item) const {
        const MeshData& data = DataOf(item);
        if (item.part >= 0) return long(data.parts[size_t(item.part)].indexCount / 3);
        if (data.parts.empty()) return long(data.TriangleCount());
        long n = 0;
        for (const auto& part : data.parts)
            if (Sees(candidates[item.candidate], part)) n += long(part.indexCount / 3);
        return n;
    }

    // Over the budget, the smallest things on screen step down a level first, one level at a time,
    // while what is close or big keeps the level its size gives it; if that is not enough, the
    // close and big ones step down too, smallest first, so that the budget holds near the camera.
    void KeepToBudget(long budget) {
        long total = 2L * long(std::min(particles.size(), MaxParticles));
        for (const Item& item : items) total += Triangles(item);
        if (total <= budget) return;
        bySize.resize(items.size());
        for (uint32_t i = 0; i < items.size(); ++i) bySize[i] = i;
        std::sort(bySize.begin(), bySize.end(), [this](uint32_t a, uint32_t b) {
            if (items[a].pixels != items[b].pixels) return items[a].pixels < items[b].pixels;
            return a < b;
        });
        for (const bool evenKept : {false, true})
            for (bool stepped = true; stepped && total > budget;) {
                stepped = false;
                for (uint32_t i : bySize) {
                    Item& item = items[i];
                    if ((item.kept && !evenKept) || item.level + 1 >= slots[candidates[item.candidate].slot].count)
                        continue;
                    total -= Triangles(item);
                    ++item.level;
                    total += Triangles(item);
                    stepped = true;
                    if (total <= budget) break;
                }
            }
    }

    // A mesh in parts becomes one item per part that could be seen, at the part's own depth.
    void SplitParts(const Vector3& cameraForward) {
        const size_t count = items.size();
        for (size_t i = 0; i < count; ++i) {
            const MeshData& data = DataOf(items[i]);
            if (data.parts.empty()) continue;
            const Candidate& c = candidates[items[i].candidate];
            bool first = true;
            for (size_t k = 0; k < data.parts.size(); ++k) {
                if (!Sees(c, data.parts[k])) continue;
                Item part = items[i];
                part.part = int(k);
                part.depth = glm::dot(Vector3(c.model * Vector4(data.parts[k].center, 1.0f)) - viewFrom, cameraForward);
                if (first)
                    items[i] = part;
                else
                    items.push_back(part);
                first = false;
            }
            if (first) items[i].part = -2;  // nothing of it in view
        }
        items.erase(std::remove_if(items.begin(), items.end(), [](const Item& item) { return item.part == -2; }),
                    items.end());
    }

    const RenderList& Build(const Camera& camera, int width, int height, const RenderEnvironment& environment,
                            long triangleBudget) {
        list.Clear();
        items.clear();
        nearest.clear();
        for (auto& s : slots) std::fill(std::begin(s.listIndex), std::end(s.listIndex), -1);
        width = std::max(1, width);
        height = std::max(1, height);
        list.width = width;
        list.height = height;
        list.environment = environment;

        const float aspect = float(width) / float(height);
        const Matrix4 flipZ = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
        const Matrix4 projection = camera.orthographic
                                       ? glm::ortho(-camera.orthographicSize * aspect, camera.orthographicSize * aspect,
                                                    -camera.orthographicSize, camera.orthographicSize,
                                                    camera.nearClipPlane, camera.farClipPlane) *
                                             flipZ
                                       : glm::perspective(camera.fieldOfView * Math::Deg2Rad, aspect,
                                                          camera.nearClipPlane, camera.farClipPlane) *
                                             flipZ;
        list.viewProjection = projection * camera.WorldToCameraMatrix();
        // On screen, a unit at distance d spans pixelsPerUnit / d pixels (perspective only).
        const float pixelsPerUnit = camera.orthographic ? 0.0f : 0.5f * float(height) * projection[1][1];
        const float fogEnd = std::max(environment.fogEnd, environment.fogStart + 1.0f);
        const Transform& eye = camera.GetTransform();
        const Vector3 cameraPosition = eye.Position(), cameraForward = eye.Forward();
        list.cameraPosition = cameraPosition;
        list.cameraRight = eye.Right();
        list.cameraUp = eye.Up();
        CastShadows(environment, eye);
        list.background = environment.sky ? Vector4(environment.fogColor, 1.0f) : camera.backgroundColor;
        const Frustum frustum(list.viewProjection);
        view = &frustum;
        viewFrom = cameraPosition;

        for (uint32_t i = 0; i < candidates.size(); ++i) {
            const Candidate& c = candidates[i];
            const MeshSlot& s = slots[c.slot];
            if (s.count == 0) continue;
            const RenderMesh& full = s.lods[0];
            const Vector3 center = Vector3(c.model * Vector4(full.center, 1.0f));
            const float radius = full.radius * MaxScale(c.model), distance = glm::length(center - cameraPosition);
            // Outside the view; lost in the fog; smaller than a pixel across: nothing a player
            // could see, and a software rasteriser pays for every vertex of it.
            if (!frustum.Sees(center, radius) || distance - radius > fogEnd ||
                (pixelsPerUnit > 0 && distance > radius && radius * pixelsPerUnit < 0.5f * (distance - radius))) {
                ++list.culled;
                continue;
            }
            int level = 0;
            float pixels = 1e9f;
            if (pixelsPerUnit > 0 && distance > radius) {
                pixels = radius * pixelsPerUnit / distance;
                while (level + 1 < s.count && pixels < s.minPixels[level]) ++level;
            }
            const float depth = glm::dot(center - cameraPosition, cameraForward);
            const bool kept = pixels >= RenderWorld::KeptPixels || distance - radius < RenderWorld::KeptDistance;
            items.push_back({0, c.pass, depth, i, level, pixels, kept});
        }
        if (triangleBudget > 0) KeepToBudget(triangleBudget);
        SplitParts(cameraForward);
        for (Item& item : items) {
            item.mesh = ListMesh(candidates[item.candidate].slot, item.level);
            nearest[item.mesh] = std::min(nearest[item.mesh], item.depth);
        }

        // Solid first, grouped by pass and mesh, meshes and their instances near to far (what is
        // in front hides what is behind before its pixels are shaded); see-through after, far to near.
        auto split =
            std::partition(items.begin(), items.end(), [](const Item& d) { return d.pass != RenderPass::Transparent; });
        std::sort(items.begin(), split, [this](const Item& a, const Item& b) {
            if (a.pass != b.pass) return a.pass < b.pass;
            if (nearest[a.mesh] != nearest[b.mesh]) return nearest[a.mesh] < nearest[b.mesh];
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.part != b.part) return a.part < b.part;
            if (a.depth != b.depth) return a.depth < b.depth;
            return a.candidate < b.candidate;
        });
        std::sort(split, items.end(), [](const Item& a, const Item& b) {
            if (a.depth != b.depth) return a.depth > b.depth;
            return a.candidate < b.candidate;
        });
        const size_t solid = size_t(split - items.begin());
        list.instances.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            const Candidate& c = candidates[item.candidate];
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(c.model)));
            list.instances.push_back(
                {c.model, c.color, c.params, {Vector4(normal[0], 0), Vector4(normal[1], 0), Vector4(normal[2], 0)}});
            if (i == solid) list.firstTransparentBatch = list.batches.size();
            // Runs of one mesh, one part and one pass become one instanced draw.
            RenderBatch batch{item.mesh, item.pass, uint32_t(i), 1, 0, 0};
            if (item.part >= 0) {
                const MeshData::Part& part = DataOf(item).parts[size_t(item.part)];
                batch.firstIndex = part.firstIndex;
                batch.indexCount = part.indexCount;
            }
            const RenderBatch* last = list.batches.empty() ? nullptr : &list.batches.back();
            if (i > 0 && i != solid && last->mesh == batch.mesh && last->pass == batch.pass &&
                last->firstIndex == batch.firstIndex && last->indexCount == batch.indexCount)
                ++list.batches.back().count;
            else
                list.batches.push_back(batch);
        }
        if (solid == items.size()) list.firstTransparentBatch = list.batches.size();

        list.particles.reserve(particles.size());
        for (const Particle& p : particles) {
            const float t = p.age / p.life;
            Vector4 color = p.color;
            color.w *= std::min(1.0f, t * 8.0f) * (1.0f - t);
            list.particles.push_back({Vector4(p.position, p.size * (0.7f + 0.6f * t)), color});
        }
        return list;
    }
};

RenderWorld::RenderWorld() : _impl(std::make_unique<Impl>()) { _impl->particles.reserve(MaxParticles); }

// Defined here, where Impl is complete, as unique_ptr needs the full type to delete it.
RenderWorld::~RenderWorld() = default;

void RenderWorld::Step(Scene& scene, float deltaTime) { _impl->Step(scene, deltaTime); }

const RenderList& RenderWorld::Build(const Camera& camera, int width, int height) {
    return _impl->Build(camera, width, height, _impl->hasSettings ? _impl->settings : environment, triangleBudget);
}

size_t RenderWorld::ParticleCount() const { return _impl->particles.size(); }

}  // namespace Engine
