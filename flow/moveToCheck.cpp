#include "flow/moveToCheck.h"

#include "platform/storage/Preferences.h"

PLATFORM_REGISTER(moveToCheck, platform::Behaviour)

void moveToCheck::OnSceneLoaded(int) {
    using platform::Preferences;
    // "startingPoint" keeps the last selector start (or a new game's "CheckPoint0"): on any other start
    // it would move a continuing hero away from his saved position.
    if (Preferences::GetInt("prevScene") != 1) return;
    const std::string name = Preferences::GetString("startingPoint");
    GameObject* point = name.empty() ? nullptr : GameObject::Find(name);
    GameObject* hero = GameObject::Find("Player");
    if (!point || !hero) {
        Debug::Warning("moveToCheck: no object \"" + (point ? std::string("Player") : name) +
                           "\"; nobody moved",
                       &gameObject());
        return;
    }
    hero->transform().SetPosition(point->transform().position() + Vector3(0, 10, 0));
}
