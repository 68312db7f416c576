/*
 * Awards an achievement from a trigger callback, judging the entering collider by its attached
 * rigidbody's object rather than its own, and skips the unlock when the identifier lookup gives an
 * empty string.
 */
#include "mobile/SwingAndMissDetector.h"

#include "mobile/AchievementIds.h"
#include "mobile/PlayServiceControl.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(Zorvik::SwingAndMissDetector, platform::Behaviour)

namespace Zorvik {

void SwingAndMissDetector::OnTriggerBegin(platform::Collider& other) {
    platform::Rigidbody* body = other.attachedRigidbody();
    if (!body || !body->gameObject().CompareTag("Player")) return;
    const std::string id = AchievementIds::Of("ACH_SWING_AND_MISS");
    if (!id.empty()) Services::PlayServiceControl::unlockAchievement(id);
}

} // namespace Zorvik
