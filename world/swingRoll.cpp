/*
 * While isRolled is set, a bullet drives the state machine to ComeDown, and the reset drives it
 * back and rearms the sound. With isRolled false the update lowers the swing itself, once at first
 * and again after each reset. Separately from both, the seat's box is switched every frame by its
 * height relative to the probe.
 */
#include "world/swingRoll.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "world/PropRelease.h"

PLATFORM_REGISTER(swingRoll, platform::Behaviour,
                  FIELDS(animator, swingCollider, raycastDetector, isRolled, canPlaySound, player, posDown,
                         arrowObj))

namespace {
void ComeDown(GameObject& animated) {
    auto& anim = animated.Need<platform::Animator>();
    anim.SetBool("ComeDown", true);
    anim.SetBool("Reset", false);
}
} // namespace

void swingRoll::OnStart() {
    player = GameObject::Find("Player");
    raycastDetector = GameObject::Find("raycastDetector");
}

void swingRoll::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Gun") || !isRolled) return;
    if (arrowObj) arrowObj->SetActive(false);
    ComeDown(*animator);
    // One sound per reset: later hits still write the animator flags but stay silent.
    if (canPlaySound) {
        canPlaySound = false;
        platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Swing_Unravel",
                                                 transform().position());
    }
}

void swingRoll::OnUpdate() {
    if (reset_.noOneCanSee()) {
        posDown = false;
        canPlaySound = true;
        auto& anim = animator->Need<platform::Animator>();
        anim.SetBool("Reset", true);
        anim.SetBool("ComeDown", false);
    }
    // On a reset frame posDown has just been cleared, so a swing that is not rolled passes here at
    // once and its flags end as ComeDown true, Reset false, overriding the pair written above.
    if (!isRolled && !posDown) {
        ComeDown(*animator);
        posDown = true;
    }
    // Off from level with the seat down, on above it; between 0 and 5 both apply, the later winning.
    const float d = raycastDetector->transform().position().y - swingCollider->transform().position().y;
    if (d < 5) props::SetBox(*swingCollider, false);
    if (d > 0) props::SetBox(*swingCollider, true);
}
