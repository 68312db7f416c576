#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Prelude.h"
#include "rig/ObjectCache.h"

namespace TwinStick {

// The scene's pool of copies.
class Spawner : public Behaviour {
public:
    // The scene's pool; absent until a spawner is made and again once its object has gone.
    static Ref<Spawner> spawner;
    std::vector<ObjectCache> caches;
    // Keyed by the copy's handle: true while it is out, false once released.
    std::unordered_map<uint64_t, bool> activeCachedObjects;

    void OnCreated() override;
    void OnRemoved() override;

    // Both work without a spawner: plain copies are made and destroyed.
    static GameObject* Spawn(GameObject& prefab, Vector3 position, Quaternion rotation);
    static void Destroy(GameObject& objectToDestroy);

    static uint64_t Key(const GameObject& object);
};

} // namespace TwinStick
