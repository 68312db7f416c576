#include "rig/ObjectCache.h"

#include <string>

#include "rig/Spawner.h"

namespace TwinStick {

GameObject* ObjectCache::MakeCopy(int index) {
    GameObject* copy = platform::Instantiate(*prefab);
    copy->SetActive(false);
    copy->name = copy->name + std::to_string(index);
    return copy;
}

void ObjectCache::Initialize() {
    objects.clear();
    for (int i = 0; i < cacheSize; ++i)
        objects.emplace_back(MakeCopy(i));
}

GameObject* ObjectCache::Entry(int index) {
    Ref<GameObject>& slot = objects[static_cast<size_t>(index)];
    if (!slot) slot = MakeCopy(index);
    return slot.get();
}

GameObject* ObjectCache::GetNextObjectInCache() {
    if (static_cast<int>(objects.size()) != cacheSize) Initialize();
    GameObject* obj = nullptr;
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
