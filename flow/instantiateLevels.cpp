#include "flow/instantiateLevels.h"

#include "platform/physics/Collider.h"
#include "platform/runtime/SceneManager.h"

PLATFORM_REGISTER(instantiateLevels, platform::Behaviour,
                  FIELDS(independent_groups, levelObjectGrps, groupSize, loaded, doorBtn, doorIncluded))

void instantiateLevels::OnCreated() {
    if (groupSize < 0) {
        Debug::Error("instantiateLevels: groupSize " + std::to_string(groupSize) +
                         " is below 0; no slots made",
                     &gameObject());
        groupSize = 0;
    }
    levelObjectGrps.assign(static_cast<size_t>(groupSize), Ref<GameObject>());
    if (doorBtn) doorBtn->SetActive(false);
}

void instantiateLevels::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("PlayerCamera") || loaded) return;
    for (size_t i = 0; i < independent_groups.size(); ++i) {
        // A group without a slot would be written past the list's end: it stays out, and so do the
        // rest, as they would have when the copy stopped there.
        if (i >= levelObjectGrps.size()) {
            Debug::Error("instantiateLevels: " + std::to_string(independent_groups.size()) +
                             " groups but groupSize " + std::to_string(levelObjectGrps.size()) +
                             "; the groups from " + std::to_string(i) + " on are not made",
                         &gameObject());
            break;
        }
        if (const GameObject* group = independent_groups[i].get())
            levelObjectGrps[i] = platform::Instantiate(*group);
    }
    // Set even after a short copy, so that staying inside never makes the same groups twice.
    loaded = true;
}

void instantiateLevels::OnTriggerEnd(platform::Collider& other) {
    if (!other.CompareTag("PlayerCamera") || !loaded) return;
    for (size_t i = 0; i < independent_groups.size() && i < levelObjectGrps.size(); ++i)
        if (levelObjectGrps[i]) platform::Destroy(levelObjectGrps[i]);
    platform::SceneManager::UnloadUnusedAssets();
    loaded = false;
}
