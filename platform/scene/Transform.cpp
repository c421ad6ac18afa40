/*
 * Works out world poses on demand by walking up the parent chain, and records which transforms
 * changed. Setters of world values convert them into the parent's space, store the local result
 * and call Touch, which stamps the change and, if something at or below is watched, enters the
 * transform in one global log. TakeChangeLog hands that log over and resets the flags, so that
 * later changes are logged again. Watch counts are kept on all ancestors too, so Touch needs to
 * look only at its own.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/Fields.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace Engine {

namespace {
// Never destroyed: transforms of static objects may go after it would.
std::vector<Transform*>& ChangeLog() {
    static auto* log = new std::vector<Transform*>;
    return *log;
}
}  // namespace

Transform::~Transform() {
    if (!_logged) return;
    auto& log = ChangeLog();
    // The log must not keep a pointer to a dead transform. Its order carries no meaning, so the
    // last entry fills the gap.
    if (auto it = std::find(log.begin(), log.end(), this); it != log.end()) {
        *it = log.back();
        log.pop_back();
    }
}

void Transform::LogChange() {
    _logged = true;
    ChangeLog().push_back(this);
}

void Transform::TakeChangeLog(std::vector<Transform*>& out) {
    // Emptied first, because the swap turns this vector into the new log.
    out.clear();
    out.swap(ChangeLog());
    for (Transform* t : out) t->_logged = false;
}

void Transform::Watch() {
    ++_watchedHere;
    for (Transform* t = this; t; t = t->_parent) ++t->_watchedBelow;
}

void Transform::Unwatch() {
    // An Unwatch without a Watch must not take the unsigned counts below zero.
    if (_watchedHere == 0) return;
    --_watchedHere;
    for (Transform* t = this; t; t = t->_parent) --t->_watchedBelow;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Read before the move, since afterwards both values would follow the new parent. World scale
    // is not preserved.
    Vector3 pos = Position();
    Quaternion rot = Rotation();
    GetGameObject().MoveUnder(parent ? &parent->GetGameObject() : nullptr);
    Touch();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
    }
}

size_t Transform::ChildCount() const { return GetGameObject().ChildCount(); }
Transform* Transform::GetChild(size_t index) const { return &GetGameObject().GetChild(index)->GetTransform(); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 q = _localPosition + _localRotation * (_localScale * local);
    Transform* p = Parent();
    return p ? p->TransformPoint(q) : q;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Transform* p = Parent();
    Vector3 q = p ? p->InverseTransformPoint(world) : world;
    Vector3 s = _localScale;
    Vector3 r = glm::inverse(_localRotation) * (q - _localPosition);
    // An axis scaled to zero has no inverse and yields 0 instead of a division by zero: r (4, 3,
    // 5) with scale (2, 0, 1) gives (2, 0, 5).
    return {s.x != 0 ? r.x / s.x : 0, s.y != 0 ? r.y / s.y : 0, s.z != 0 ? r.z / s.z : 0};
}

Vector3 Transform::Position() const {
    Transform* p = Parent();
    return p ? p->TransformPoint(_localPosition) : _localPosition;
}

Quaternion Transform::Rotation() const {
    Transform* p = Parent();
    return p ? p->Rotation() * _localRotation : _localRotation;
}

// Multiplies the scales axis by axis, so the skew that a rotated child gets under an unevenly
// scaled parent is not represented.
Vector3 Transform::LossyScale() const {
    Transform* p = Parent();
    return p ? p->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const Vector3& world) {
    Transform* p = Parent();
    _localPosition = p ? p->InverseTransformPoint(world) : world;
    _positioned = true;
    Touch();
}

void Transform::SetRotation(const Quaternion& world) {
    Transform* p = Parent();
    // Normalised so that rounding in the product does not leave a quaternion off unit length.
    _localRotation = p ? glm::normalize(glm::inverse(p->Rotation()) * world) : world;
    Touch();
}

Matrix4 Transform::LocalMatrix() const {
    // Translation * rotation * scale, written out: the rotation's columns scaled, the position
    // last. The same numbers as the two matrix products, for a fraction of the sums (the render
    // walk asks for every drawn object's matrix every frame).
    Matrix4 m = glm::mat4_cast(_localRotation);
    m[0] *= _localScale.x;
    m[1] *= _localScale.y;
    m[2] *= _localScale.z;
    m[3] = Vector4(_localPosition, 1.0f);
    return m;
}

Matrix4 Transform::LocalToWorldMatrix() const {
    Transform* p = Parent();
    return p ? Math::AffineProduct(p->LocalToWorldMatrix(), LocalMatrix()) : LocalMatrix();
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
    SetRotation(Math::LookRotation(worldTarget - Position(), up));
}

void RectTransform::Fields(FieldVisitor& v) {
    ENGINE_FIELDS(v, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
}

}  // namespace Engine
