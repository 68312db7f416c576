/*
 * Keeps a fixed ring of copies of one prefab and hands them out in turn. A copy counts as free
 * while it is inactive; no other record of use is kept. The ring is built on request and rebuilt
 * when its length no longer matches the wanted size.
 */
#include "rig/ObjectCache.h"

#include <string>

#include "rig/Spawner.h"

namespace TwinStick {

GameObject* ObjectCache::MakeCopy(int index) {
    GameObject* copy = platform::Instantiate(*prefab);
    // Inactive from the start, so that the search sees it as free.
    copy->SetActive(false);
    copy->name = copy->name + std::to_string(index);
    return copy;
}

void ObjectCache::KeepSizeInRange(GameObject* owner) {
    if (cacheSize >= 1 && cacheSize <= kMaxSize) return;
    Debug::Error("Spawner: cacheSize " + std::to_string(cacheSize) + " is outside 1.." +
                     std::to_string(kMaxSize) + "; the cache holds 1 copy",
                 owner);
    // Sizes above the maximum also fall back to 1, not to the maximum.
    cacheSize = 1;
}

void ObjectCache::Initialize() {
    // Made again for a size changed while the game runs: the copies of the old size go with it.
    for (const auto& copy : objects)
        if (copy) platform::Destroy(copy.get());
    objects.clear();
    cacheIndex = 0;
    for (int i = 0; i < cacheSize; ++i)
        objects.emplace_back(MakeCopy(i));
}

GameObject* ObjectCache::Entry(int index) {
    Ref<GameObject>& slot = objects[static_cast<size_t>(index)];
    // A copy destroyed from outside leaves its handle empty and is replaced here.
    if (!slot) slot = MakeCopy(index);
    return slot.get();
}

GameObject* ObjectCache::GetNextObjectInCache() {
    if (static_cast<int>(objects.size()) != cacheSize) {
        KeepSizeInRange(prefab.get());
        Initialize();
    }
    GameObject* obj = nullptr;
    // With three copies, the index at 1 and copy 1 active, copy 2 is returned and the index wraps
    // to 0.
    for (int i = 0; i < cacheSize; ++i) {
        obj = Entry(cacheIndex);
        if (!obj->activeSelf()) break;
        cacheIndex = (cacheIndex + 1) % cacheSize;
    }
    if (obj->activeSelf()) {
        Debug::Warning("Spawn of " + prefab->name + " exceeds cache size of " + std::to_string(cacheSize) +
                           "! Reusing already active object.",
                       obj);
        Spawner::Destroy(*obj);
    }
    cacheIndex = (cacheIndex + 1) % cacheSize;
    return obj;
}

} // namespace TwinStick
