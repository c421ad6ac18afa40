#pragma once
#include <optional>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace Engine {

class PhysicsWorld;

// Makes the colliders on its object and below report trigger contacts. There are no dynamics:
// a body goes where its transform or MovePosition puts it, kinematic or not.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;
    void Fields(FieldVisitor& v) override;

    void OnEnable() override;
    void OnDisable() override;

    bool isKinematic = false;

    // The body's world position (the object's).
    Vector3 Position() const;
    // Moves the body at the next physics step, before overlaps are detected; the last call wins.
    // Without a physics world there is no step to wait for, so it moves at once.
    void MovePosition(const Vector3& position);

    // Between OnEnable and OnDisable: only such a body is attached to colliders.
    bool IsActiveBody() const { return _activeBody; }

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr;
    size_t _index = 0;
    bool _activeBody = false;
    std::optional<Vector3> _pendingMove;
};

}  // namespace Engine
