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

    // Sizes beyond this are taken for a typing error in the scene.
    static constexpr int kMaxSize = 100000;

    // A size outside 1..kMaxSize is reported (naming `owner`) and held to 1 copy.
    void KeepSizeInRange(GameObject* owner);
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
