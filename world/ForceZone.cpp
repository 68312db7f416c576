/*
 * Shared helpers for trigger zones: collider set-up, a body lookup that throws rather than
 * returning null, and a timed scene reload.
 */
#include "world/ForceZone.h"

#include "platform/physics/Collider.h"
#include "platform/runtime/SceneManager.h"

namespace forcezone {

void MakeTrigger(GameObject& zone) {
    zone.Need<platform::Collider>().isTrigger = true;
}

platform::Rigidbody& Body(const platform::Collider& collider) {
    platform::Rigidbody* body = collider.attachedRigidbody();
    if (!body) throw platform::MissingReference("\"" + collider.gameObject().name + "\" has no rigid body");
    return *body;
}

void ReloadCount::Step(float& counter, float loadDelay) {
    counter += Time::fixedDeltaTime();
    // Reaching loadDelay exactly still waits, and requested_ stays set, so leaving and returning
    // does not ask twice.
    if (counter <= loadDelay || requested_) return;
    requested_ = true;
    platform::SceneManager::LoadScene(platform::SceneManager::activeSceneIndex());
}

} // namespace forcezone
