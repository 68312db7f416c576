/*
 * Lends out copies from the caches and takes them back by switching them off. Spawn records a lent
 * copy in activeCachedObjects, and Destroy uses that record to tell pooled copies from plain ones,
 * which it really destroys.
 */
#include "rig/Spawner.h"

#include <string>

PLATFORM_REGISTER(TwinStick::Spawner, platform::Behaviour, FIELDS(caches))

namespace TwinStick {

Ref<Spawner> Spawner::spawner;

// Generation 2 and index 5 give 0x200000005, so an object that reuses an index under a new
// generation does not match the old entry.
uint64_t Spawner::Key(const GameObject& object) {
    const platform::ObjectId id = object.id();
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

void Spawner::OnCreated() {
    spawner = this;
    size_t amount = 0;
    for (ObjectCache& cache : caches) {
        cache.KeepSizeInRange(&gameObject());
        cache.Initialize();
        amount += static_cast<size_t>(cache.cacheSize);
    }
    activeCachedObjects = {};
    activeCachedObjects.reserve(amount);
}

void Spawner::OnRemoved() {
    // A newer spawner may have taken the slot, and it must stay.
    if (spawner.get() == this) spawner.reset();
}

GameObject* Spawner::Spawn(GameObject& prefab, Vector3 position, Quaternion rotation) {
    Spawner* pool = spawner.get();
    ObjectCache* cache = nullptr;
    if (pool)
        for (ObjectCache& c : pool->caches)
            if (c.prefab.get() == &prefab) cache = &c;
    if (!cache) return platform::Instantiate(prefab, position, rotation);

    GameObject* obj = cache->GetNextObjectInCache();
    // Placed before it is switched on, so enabling callbacks see the new pose.
    obj->transform().SetPositionAndRotation(position, rotation);
    obj->SetActive(true);
    pool->activeCachedObjects[Key(*obj)] = true;
    return obj;
}

void Spawner::Destroy(GameObject& objectToDestroy) {
    Spawner* pool = spawner.get();
    if (pool) {
        auto it = pool->activeCachedObjects.find(Key(objectToDestroy));
        // Released copies keep their entry, so destroying one twice still leaves it in the pool.
        if (it != pool->activeCachedObjects.end()) {
            objectToDestroy.SetActive(false);
            it->second = false;
            return;
        }
    }
    platform::Destroy(&objectToDestroy);
}

} // namespace TwinStick
