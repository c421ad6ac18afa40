#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Prefab.h"

namespace Engine {

class GameObject;
class Scene;
class Transform;

// Builds a fresh object tree from `prefab` under `parent` (null: a root of the current scene).
// Fields are set (the prefab's values, then the overrides of the files nesting it) and in-prefab
// references resolved before any Awake; then Awake/OnEnable run for the whole tree.
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
// The same, with the root placed at a world pose before Awake.
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        GameObject* parent = nullptr);
// Throws InvalidOperationException for an empty prefab.
GameObject* Instantiate(const PrefabPtr& prefab, GameObject* parent = nullptr);

// Instantiate into a given scene (null parent: a root of `scene`).
GameObject* InstantiateIn(Scene& scene, const Prefab& prefab, GameObject* parent = nullptr);

// Builds the prefab once in a private scene, without waking anything, to find every fault
// (fields, references, overrides) as a DataError before the prefab is used.
void CheckPrefab(const Prefab& prefab);

}  // namespace Engine
