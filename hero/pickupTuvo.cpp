/*
 * Carries, releases and introduces the dog, with grabbed as the central switch. Buttons, command
 * flags, trigger zones and the first meeting change it; OnUpdate then applies it in numbered steps
 * whose order matters, since commands and the button come before the carry step and take effect in
 * the same frame. grabDamping passes between frames: the snap rate chosen in the last step drives
 * the next frame's follow.
 */
#include "hero/pickupTuvo.h"

#include "flow/SmoothCameraFollow.h"
#include "hero/playerStopper.h"
#include "mobile/AchievementIds.h"
#include "mobile/PlayServiceControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(pickupTuvo, platform::Behaviour,
                  FIELDS(grabbed, haveTuvo, grabdistance, forceDropTuvo, forcePickupTuvo, forceBagEmpty,
                         forceBagFull, disablePlayer, grabDamping, tuvoRot, canPlayTuvoPickup,
                         canPlayTuvoDrop, tuvoAchiev, tuvo, tuvoPosHand, tuvoPos, tuvoHips, tuvoAnimator,
                         animator, bagFull, bagEmpty, pickuptheTuvo, mainCamera),
                  ROUTINES(meettuvo))

namespace {
void OneShot(const char* path, const Vector3& at) {
    platform::AudioSystem::Get().PlayOneShot(path, at);
}

// Linear interpolation by rate x frame time, the factor clamped to 1.
Vector3 Follow(const Vector3& from, const Vector3& to, float rate) {
    // At rate 30 and a 0.02 s frame the factor is 0.6, closing 60% of the gap; at 999999 it clamps
    // to 1 and lands on the target.
    return Vector3::Lerp(from, to, Mathf::Clamp01(rate * Time::deltaTime()));
}
} // namespace

void pickupTuvo::OnStart() {
    // The dog's starting rotation, given back in every frame it is out of the bag.
    tuvoRot = tuvo->transform().rotation();
    pickuptheTuvo = GameObject::Find("pickupTuvo");
    mainCamera = GameObject::Find("mainCamera");
}

void pickupTuvo::OnUpdate() {
    playerStopper& stopper = gameObject().Need<playerStopper>();

    // 1.
    if (disablePlayer) stopper.disableJump = stopper.disableInput = stopper.disableShoot = true;

    // 2. The bag meshes; the full bag wins over the empty one.
    if (reset_.noOneCanSee()) {
        // Clearing both here lets the bag follow grabbed again in this same frame.
        forceBagEmpty = false;
        forceBagFull = false;
    } else if (forceBagEmpty) {
        ShowBag(false);
    }
    if (forceBagFull) ShowBag(true);
    if (!forceBagEmpty && !forceBagFull) ShowBag(grabbed);

    // 3. Both commands together end with the dog in the bag.
    if (forceDropTuvo) Drop();
    if (forcePickupTuvo) PickUp();

    // 4. The dog button.
    const float distance = Vector3::Distance(tuvo->transform().position(), transform().position());
    // While disablePlayer holds, step 1 has just raised disableInput, so presses during the first
    // meeting are ignored and cannot start a second one.
    if (platform::TouchControls::GetButtonDown("Tuvodrop") && distance < grabdistance &&
        !stopper.disableInput) {
        if (haveTuvo) {
            if (grabbed)
                Drop();
            else
                PickUp();
        } else {
            StartRoutine("meettuvo");
        }
    }

    // 5.
    if (grabbed) {
        TuvoFollow();
        tuvoAnimator->SetBool("InBag", true);
        // Each branch arms the other's sound, so one plays per change of grabbed, not per frame.
        // Both start false, so a dog that begins on the ground makes no drop sound.
        canPlayTuvoDrop = true;
        if (canPlayTuvoPickup) {
            canPlayTuvoPickup = false;
            OneShot("event:/Corvel/Corvel_Pickup_Tuvo", transform().position());
        }
    } else {
        tuvoAnimator->SetBool("Spin01", false);
        tuvo->transform().SetRotation(tuvoRot);
        auto& body = tuvo->Need<platform::Rigidbody>();
        body.useGravity = true;
        body.isKinematic = false;
        // Back to a gliding rate for the next pick-up, unless step 6 finds the dog still near an
        // anchor.
        grabDamping = 30;
        canPlayTuvoPickup = true;
        if (canPlayTuvoDrop) {
            canPlayTuvoDrop = false;
            OneShot("event:/Corvel/Corvel_Drop_Tuvo", transform().position());
        }
    }

    // 6. Close to an anchor the dog snaps to it.
    const Vector3 at = tuvo->transform().position();
    // Once reached, the snap rate lasts until the dog is released, so a carried dog does not lag
    // behind a moving hero.
    if (Vector3::Distance(at, tuvoPos->transform().position()) < 0.5f ||
        Vector3::Distance(at, tuvoPosHand->transform().position()) < 0.5f)
        grabDamping = 999999;
}

// Undoes the collider and hip changes of the carry; gravity and physics control return in
// OnUpdate's release branch.
void pickupTuvo::Drop() {
    grabbed = false;
    tuvo->Need<platform::CapsuleCollider>().SetEnabled(true);
    tuvoAnimator->SetBool("InBag", false);
    tuvoHips->transform().SetLocalScale(Vector3::one());
}

void pickupTuvo::PickUp() {
    grabbed = true;
    tuvoAnimator->SetBool("InBag", true);
}

// Runs every carried frame and repeats its settings each time. The first successful call also
// makes the dog the hero's, which turns later button presses from a meeting into a plain toggle.
void pickupTuvo::TuvoFollow() {
    haveTuvo = true;
    tuvoAnimator->SetBool("Spin01", true);
    auto& body = tuvo->Need<platform::Rigidbody>();
    body.useGravity = false;
    // Kinematic, so physics does not fight the positions written below.
    body.isKinematic = true;
    tuvo->Need<platform::CapsuleCollider>().SetEnabled(false);
    Transform& dog = tuvo->transform();
    const Transform& hand = tuvoPosHand->transform();
    dog.SetPosition(Follow(dog.position(), hand.position(), grabDamping));
    dog.SetRotation(hand.rotation());
    // Until the animator gets here the dog stays at the hand. Afterwards the second follow starts
    // from the first one's result, and the later rotation wins.
    if (tuvoAnimator->currentStateName(0) == "IdleInBag") {
        tuvoAnimator->SetBool("Spin01", false);
        // Zero scale collapses whatever hangs from the hips; Drop restores it.
        tuvoHips->transform().SetLocalScale(Vector3::zero());
        const Transform& bag = tuvoPos->transform();
        dog.SetPosition(Follow(dog.position(), bag.position(), grabDamping));
        dog.SetRotation(bag.rotation());
    }
}

void pickupTuvo::ShowBag(bool full) {
    bagEmpty->SetActive(!full);
    bagFull->SetActive(full);
}

void pickupTuvo::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("ForceTuvoPickup")) grabbed = true;
}

void pickupTuvo::OnTriggerHold(platform::Collider& other) {
    // Cleared on every hold callback, so a pick-up made inside the zone does not last.
    if (other.CompareTag("Droptuvocol")) grabbed = false;
}

// The first meeting takes five seconds: lock and close camera at 0, animation flag at 3.5,
// achievement and toggle at 4, control and normal camera at 5.
Routine pickupTuvo::meettuvo() {
    disablePlayer = true;
    OneShot("event:/Corvel/Corvel_Pickup_Tuvo_First_Time", transform().position());
    {
        auto& camera = mainCamera->Need<SmoothCameraFollow>();
        camera.followdistance = Vector3(0, -1, 90);
        camera.damping = 0.3f;
    }
    co_await WaitSeconds(3.5);
    animator->SetBool("FirstPickupTuvo", true);
    co_await WaitSeconds(0.5);
    animator->SetBool("FirstPickupTuvo", false);
    const std::string achievement = Zorvik::AchievementIds::Of("ACH_DANG_ALONE");
    // An empty id skips the unlock, yet tuvoAchiev is raised either way.
    if (!achievement.empty()) Zorvik::Services::PlayServiceControl::unlockAchievement(achievement);
    tuvoAchiev = true;
    {
        auto& source = pickuptheTuvo->Need<platform::AudioSource>();
        if (!source.isPlaying()) source.Play();
    }
    if (grabbed)
        Drop();
    else
        PickUp();
    co_await WaitSeconds(1);
    // Must fall before the locks are released, or the next update would raise them again; OnUpdate
    // itself never lowers them.
    disablePlayer = false;
    {
        auto& stopper = gameObject().Need<playerStopper>();
        stopper.disableJump = stopper.disableInput = stopper.disableShoot = false;
        auto& camera = mainCamera->Need<SmoothCameraFollow>();
        camera.followdistance = Vector3(0, -5, 150);
        camera.damping = 2;
    }
}
