#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace Engine {

// Position, rotation and scale relative to the parent; world values follow the parent chain.
class Transform : public Component {
public:
    ~Transform() override;
    Transform* Parent() const { return _parent; }
    // Moves the object under a new parent (null: scene root); keeps its world pose by default.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const;
    Transform* GetChild(size_t index) const;

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& p) {
        _localPosition = p;
        _positioned = true;
        Touch();
    }
    void SetLocalRotation(const Quaternion& q) {
        _localRotation = q;
        Touch();
    }
    void SetLocalScale(const Vector3& s) {
        _localScale = s;
        Touch();
    }
    Vector3 LocalEulerAngles() const { return Math::ToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vector3& e) {
        _localRotation = Math::Euler(e);
        Touch();
    }

    // Whether anything has set this object's position since it was made: a "position" written in
    // its data file, or code moving it. Lets a layout tell an object left where it was born from
    // one placed at the origin on purpose.
    bool Positioned() const { return _positioned; }

    // A stamp from one global clock, renewed by every change of the local pose or the parent.
    // A cache of a world pose (physics) compares the largest stamp along the parent chain
    // instead of recomputing matrices for everything every step.
    uint64_t Version() const { return _version; }
    // The largest stamp from this transform up to the root: unchanged while the world pose is.
    uint64_t ChainVersion() const {
        uint64_t v = 0;
        for (const Transform* t = this; t; t = t->_parent) v = v > t->_version ? v : t->_version;
        return v;
    }

    // A change log for caches of world poses, so that they need not poll everything. Watch()
    // says something on this object caches its world pose (a physics volume does); from then on
    // a change of the local pose or the parent of this transform or of an ancestor logs that
    // transform, once until the log is taken. The cache owner takes the log and refreshes what
    // is watched at or below each logged transform. Unwatch() ends one Watch().
    void Watch();
    void Unwatch();
    // Watches on this object; whether there is any on this object or below it.
    uint32_t WatchCount() const { return _watchedHere; }
    bool IsWatchedBelow() const { return _watchedBelow > 0; }
    // Moves the logged transforms into `out` (replacing its contents) and starts a new log.
    // Use them at once: the log does not follow what is destroyed after it was taken.
    static void TakeChangeLog(std::vector<Transform*>& out);

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& world);
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const { return Math::ToEuler(Rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Math::Euler(e)); }

    Vector3 Forward() const { return Rotation() * Math::Forward(); }
    Vector3 Right() const { return Rotation() * Math::Right(); }
    Vector3 Up() const { return Rotation() * Math::Up(); }

    Matrix4 LocalMatrix() const;
    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(Rotation()) * world; }

    void Translate(const Vector3& delta) { SetPosition(Position() + delta); }
    void LookAt(const Vector3& worldTarget, const Vector3& up = Math::Up());

private:
    friend class GameObject;

    void Touch() {
        _version = ++s_versionClock;
        if (_watchedBelow != 0 && !_logged) LogChange();
    }
    void LogChange();

    static inline uint64_t s_versionClock = 0;
    uint64_t _version = 0;
    Transform* _parent = nullptr;  // the parent object's transform, kept by GameObject
    uint32_t _watchedHere = 0;
    uint32_t _watchedBelow = 0;  // watches on this object and all its descendants
    bool _logged = false;
    bool _positioned = false;
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation = Math::Identity();
    Vector3 _localScale{1.0f};
};

// A UI rectangle: anchors in the parent's rect, pivot, anchored position and size delta.
class RectTransform : public Transform {
public:
    void Fields(FieldVisitor& v) override;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
};

}  // namespace Engine
