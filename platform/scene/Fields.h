#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/ForEach.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Serializable.h"
#include "platform/scene/GameObject.h"

namespace glm {
// Vectors and quaternions in data files: [x, y, z]; a rotation may be given as Euler degrees [x, y, z].
inline void from_json(const nlohmann::json& j, vec2& v) {
    if (!j.is_array() || j.size() != 2) throw nlohmann::json::type_error::create(302, "expected [x, y]", &j);
    v = {j.at(0).get<float>(), j.at(1).get<float>()};
}
inline void to_json(nlohmann::json& j, const vec2& v) { j = {v.x, v.y}; }
inline void from_json(const nlohmann::json& j, vec3& v) {
    if (!j.is_array() || j.size() != 3) throw nlohmann::json::type_error::create(302, "expected [x, y, z]", &j);
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}
inline void to_json(nlohmann::json& j, const vec3& v) { j = {v.x, v.y, v.z}; }
inline void from_json(const nlohmann::json& j, vec4& v) {
    if (!j.is_array() || j.size() != 4) throw nlohmann::json::type_error::create(302, "expected [x, y, z, w]", &j);
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
}
inline void to_json(nlohmann::json& j, const vec4& v) { j = {v.x, v.y, v.z, v.w}; }
inline void from_json(const nlohmann::json& j, quat& q) {
    if (j.is_array() && j.size() == 3) {
        q = Engine::Math::Euler(j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>());
    } else if (j.is_array() && j.size() == 4) {
        q = glm::normalize(
            quat(j.at(3).get<float>(), j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()));
    } else {
        throw nlohmann::json::type_error::create(302, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]",
                                                 &j);
    }
}
inline void to_json(nlohmann::json& j, const quat& q) { j = {q.x, q.y, q.z, q.w}; }
}  // namespace glm

namespace Engine {

class GameObject;
class Prefab;
using PrefabPtr = std::shared_ptr<const Prefab>;

// A prefab file named in data that may wait until it is first asked for (a level list: only the
// level played is needed at start). Loaded at once unless the loader defers (see
// PrefabLibrary::TrustChecked); either way a bad file fails as a plain link would, naming the
// field's place.
class DeferredPrefab {
public:
    DeferredPrefab() = default;
    DeferredPrefab(std::string path, std::function<PrefabPtr()> load)
        : _path(std::move(path)), _load(std::move(load)) {}
    explicit DeferredPrefab(PrefabPtr prefab) : _prefab(std::move(prefab)) {}

    const std::string& Path() const { return _path; }
    bool Loaded() const { return _prefab != nullptr; }
    const PrefabPtr& Get() const {
        if (!_prefab && _load) _prefab = _load();
        return _prefab;
    }

private:
    std::string _path;
    std::function<PrefabPtr()> _load;
    mutable PrefabPtr _prefab;
};

// The stored fields of a component or configuration asset, declared once in Fields():
// the same declaration serves loading from data, in-prefab references and error messages.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // Any value nlohmann-json can convert (numbers, strings, vectors, enums, lists, structs).
    template <class T>
    void Field(std::string_view name, T& value) {
        Value(
            name, [&value](const nlohmann::json& j) { value = j.template get<T>(); },
            [&value]() { return nlohmann::json(value); });
    }

    // A reference to an object or component by relative path inside the same prefab.
    template <class T>
    void Field(std::string_view name, Ref<T>& ref) {
        Reference(name, typeid(T), [&ref](GameObject& target) -> bool { return AssignRef(ref, target); });
    }
    template <class T>
    void Field(std::string_view name, std::vector<Ref<T>>& refs) {
        ReferenceList(
            name, typeid(T), [&refs]() { refs.clear(); },
            [&refs](GameObject& target) -> bool {
                Ref<T> r;
                if (!AssignRef(r, target)) return false;
                refs.push_back(r);
                return true;
            });
    }

    // A link to another prefab file.
    void Field(std::string_view name, PrefabPtr& prefab) {
        PrefabLink(name, [&prefab](PrefabPtr p) { prefab = p; });
    }
    void Field(std::string_view name, std::vector<PrefabPtr>& prefabs) {
        PrefabList(name, [&prefabs](std::vector<PrefabPtr> p) { prefabs = std::move(p); });
    }
    void Field(std::string_view name, std::vector<DeferredPrefab>& prefabs) {
        DeferredPrefabList(name, [&prefabs](std::vector<DeferredPrefab> p) { prefabs = std::move(p); });
    }

    // After a field's declaration: the data must give it, for `Need::Entries` with at least one
    // entry. A file that does not fails at load, naming the field, instead of the game running on
    // a default that makes no sense (a range of [0, 0], a table with no rows). Readers that do not
    // load from data ignore it.
    enum class Need { Value, Entries };
    virtual void Require(std::string_view name, Need need = Need::Value) {
        (void)name;
        (void)need;
    }

    virtual void Value(std::string_view name, std::function<void(const nlohmann::json&)> read,
                       std::function<nlohmann::json()> write) = 0;
    virtual void Reference(std::string_view name, const std::type_info& type,
                           std::function<bool(GameObject&)> assign) = 0;
    virtual void ReferenceList(std::string_view name, const std::type_info& type, std::function<void()> clear,
                               std::function<bool(GameObject&)> append) = 0;
    virtual void PrefabLink(std::string_view name, std::function<void(PrefabPtr)> assign) = 0;
    virtual void PrefabList(std::string_view name, std::function<void(std::vector<PrefabPtr>)> assign) = 0;
    // Visitors that do not load from data have nothing to do here.
    virtual void DeferredPrefabList(std::string_view name, std::function<void(std::vector<DeferredPrefab>)> assign) {
        (void)name;
        (void)assign;
    }

private:
    template <class T>
    static bool AssignRef(Ref<T>& ref, GameObject& target);
};

// A Serializable kept as one JSON object inside another's field (a storage property's scene
// defaults, a config written inline). Only plain values live there: references and prefab links
// are ignored. Reading leaves fields that the object does not name as they are.
void ReadValueFields(Serializable& target, const nlohmann::json& object);
nlohmann::json WriteValueFields(Serializable& source);
// Declares `nested` as the field `name` of the visited object; a non-object value fails with `expected`.
void NestedValueField(FieldVisitor& v, std::string_view name, Serializable& nested, const std::string& expected);

template <class T>
bool FieldVisitor::AssignRef(Ref<T>& ref, GameObject& target) {
    if constexpr (std::is_same_v<T, GameObject>) {
        ref.Reset(&target);
        return true;
    } else {
        T* c = target.GetComponent<T>();
        ref.Reset(c);
        return c != nullptr;
    }
}

}  // namespace Engine

// ENGINE_FIELDS(v, _speed, _target, _prefab) declares members as the fields of their own names,
// in the order given: v.Field("_speed", _speed); v.Field("_target", _target); ... A field that
// data names otherwise than its member (an Image's type, written "imageType") stays an explicit v.Field call.
#define ENGINE_FIELDS(visitor, ...)                                   \
    do {                                                              \
        ENGINE_FOR_EACH_WITH(ENGINE_FIELDS_ONE, visitor, __VA_ARGS__) \
    } while (false)
#define ENGINE_FIELDS_ONE(visitor, member) (visitor).Field(#member, member);
