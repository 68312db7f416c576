#pragma once
#include <vector>

#include "platform/Prelude.h"

namespace TwinStick {

// One template's share of the pool: a fixed number of copies handed out by a circular search.
struct ObjectCache {
    Ref<GameObject> prefab;
    int cacheSize = 10;
    std::vector<Ref<GameObject>> objects;
    int cacheIndex = 0;

    void Initialize();
    GameObject* GetNextObjectInCache();

    static void Reflect(platform::StructFields<ObjectCache>& f) {
        f("prefab", &ObjectCache::prefab);
        f("cacheSize", &ObjectCache::cacheSize);
    }

private:
    // The copy at `index`, made again from the template when the one there has gone (a copy can go with
    // an object it was parented to).
    GameObject* Entry(int index);
    GameObject* MakeCopy(int index);
};

} // namespace TwinStick
