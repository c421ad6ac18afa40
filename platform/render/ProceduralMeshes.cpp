/*
 * Maps mesh names to builder functions and builds a mesh the first time one of its levels is asked
 * for. Builders() holds the entries, seeded with the plain shapes, and NameList() holds the same
 * names in order; Add writes to both. Find runs the builder, passes the result to SplitIntoParts
 * and caches it by name and level, so later calls return the same pointer.
 */
#include "platform/render/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/render/MeshBuilder.h"

namespace Engine {

namespace {

using namespace MeshShapes;

// --- Basic shapes -------------------------------------------------------------------------------

MeshData Cube() {
    MeshData m;
    Builder{m}.Box(Vector3(0.0f), Vector3(0.5f), Rgb(1, 1, 1));
    Finish(m);
    return m;
}

MeshData Sphere() {
    MeshData m;
    Builder{m}.Ellipsoid(Scale(Vector3(0.5f)), Rgb(1, 1, 1), 24, 14);
    Finish(m);
    return m;
}

MeshData CylinderMesh() {
    MeshData m;
    Builder{m}.Cylinder(0.5f, -0.5f, 0.5f, Rgb(1, 1, 1), 20);
    Finish(m);
    return m;
}

MeshData QuadMesh() {
    MeshData m;
    Builder{m}.Quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, Rgb(1, 1, 1), {0, 1, 0});
    Finish(m);
    return m;
}

MeshData ShadowDisc() {
    MeshData m;
    Builder b{m};
    // Each radius pairs with the alpha at the same index, opaque at the centre and clear at the
    // rim. The ring loops below count on five entries.
    const float radii[] = {0.0f, 0.35f, 0.6f, 0.8f, 1.0f};
    const float alphas[] = {1.0f, 0.9f, 0.6f, 0.25f, 0.0f};
    const int segments = 24;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < segments; ++j) {
            const float a = TwoPi * float(j) / float(segments);
            b.Vertex({radii[i] * std::cos(a), 0.0f, radii[i] * std::sin(a)}, Rgb(0, 0, 0, alphas[i]));
        }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < segments; ++j) {
            // Vertex j of ring i has index i * segments + j, and the modulo joins the last segment
            // to the first: for i = 1, j = 23, a is 47 and c is 24, with 71 and 48 outside them.
            const uint32_t a = uint32_t(i * segments + j), c = uint32_t(i * segments + (j + 1) % segments);
            b.Facing(a, a + segments, c, {0, 1, 0});
            b.Facing(c, a + segments, c + segments, {0, 1, 0});
        }
    Finish(m);
    // Set after Finish, so that the normals point straight up whatever it left there.
    for (auto& n : m.normals) n = Vector3(0, 1, 0);
    return m;
}
using Entry = ProceduralMeshes::Entry;

std::map<std::string, Entry>& Builders() {
    // Made on the first call, so an Add that runs during static initialisation still finds the map
    // ready.
    static std::map<std::string, Entry> builders = {{"cube", {ProceduralMeshes::OneLevel<Cube>}},
                                                    {"cylinder", {ProceduralMeshes::OneLevel<CylinderMesh>}},
                                                    {"quad", {ProceduralMeshes::OneLevel<QuadMesh>}},
                                                    {"shadow", {ProceduralMeshes::OneLevel<ShadowDisc>}},
                                                    {"sphere", {ProceduralMeshes::OneLevel<Sphere>}}};
    return builders;
}

std::vector<std::string>& NameList() {
    // Filled from Builders() only once; names that come later have to be inserted by Add.
    static std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (auto& [name, builder] : Builders()) out.push_back(name);
        return out;
    }();
    return names;
}

}  // namespace

void ProceduralMeshes::Add(const std::string& name, const Entry& entry) {
    if (!entry.build || entry.levels < 1 || entry.levels > MaxLevelsOfDetail)
        throw InvalidOperationException("The mesh \"" + name + "\" needs a builder and 1 to " +
                                        std::to_string(MaxLevelsOfDetail) + " levels");
    // If the first call to NameList() came after emplace, it would copy the new name from the map
    // and the insert below would list it twice.
    auto& names = NameList();  // listed before the new entry goes in
    // A taken name keeps its first entry, so adding the same builder with other levels or
    // minPixels does not change them.
    auto [it, added] = Builders().emplace(name, entry);
    if (added) {
        names.insert(std::lower_bound(names.begin(), names.end(), name), name);
        return;
    }
    // The same builder again (a second session in one program) changes nothing.
    if (it->second.build != entry.build) throw InvalidOperationException("Two builders for the mesh \"" + name + "\"");
}

const MeshData* ProceduralMeshes::Find(const std::string& name) { return Find(name, 0); }

const MeshData* ProceduralMeshes::Find(const std::string& name, int level) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<MeshData>> built;
    auto it = built.find({name, level});
    if (it != built.end()) return it->second.get();
    auto builder = Builders().find(name);
    // A miss is not cached, so a name asked for too early is still found once it has been added.
    if (builder == Builders().end() || level < 0 || level >= builder->second.levels) return nullptr;
    auto mesh = std::make_unique<MeshData>(builder->second.build(level));
    // A big mesh close up is often half off screen or turned away: in parts, that half is left out.
    SplitIntoParts(*mesh, 2, PartsFrom);
    return built.emplace(std::make_pair(name, level), std::move(mesh)).first->second.get();
}

float ProceduralMeshes::MinPixels(const std::string& name, int level) {
    auto builder = Builders().find(name);
    // The last level has no lighter one to give way to: with 3 levels, 0 and 1 return their limits
    // and 2 returns 0.
    if (builder == Builders().end() || level < 0 || level + 1 >= builder->second.levels) return 0.0f;
    return builder->second.minPixels[level];
}

const std::vector<std::string>& ProceduralMeshes::Names() { return NameList(); }

}  // namespace Engine
