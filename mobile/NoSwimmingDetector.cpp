/*
 * Turns the hero's entry into a trigger into an achievement unlock, provided didNotDie() holds at
 * that moment.
 */
#include "mobile/NoSwimmingDetector.h"

#include "hero/withoutdying.h"
#include "mobile/AchievementIds.h"
#include "mobile/PlayServiceControl.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(Zorvik::NoSwimmingDetector, platform::Behaviour, FIELDS(deathCheck))

namespace Zorvik {

void NoSwimmingDetector::OnTriggerBegin(platform::Collider& other) {
    platform::Rigidbody* body = other.attachedRigidbody();
    // The tag is read from the body's object, so the collider itself need not carry it.
    if (!body || !body->gameObject().CompareTag("Player")) return;
    if (!deathCheck || !deathCheck->didNotDie()) return;
    const std::string id = AchievementIds::Of("ACH_NODIE_STREAM");
    // While signed out the request is dropped; a later entry asks again.
    if (!id.empty()) Services::PlayServiceControl::unlockAchievement(id);
}

} // namespace Zorvik
