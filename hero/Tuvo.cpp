/*
 * Carries an object tagged "Tuvo" on a fixed joint to the hero's body. A trigger overlap starts
 * the lift, and a button press, a health flag or a drop zone ends it through one release routine.
 * Whether heldObj is set decides which of the two can happen, and the times of the last lift and
 * release keep them apart.
 */
#include "hero/Tuvo.h"

#include "hero/Health.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using platform::Input;
using platform::Rigidbody;

PLATFORM_REGISTER(Tuvo, platform::Behaviour,
                  FIELDS(throwForceTuvo, dropForceTuvo, rotateToBlockSpeed, checkRadius, holdingBreakForce,
                         holdingBreakTorque, gap, tuvoPos, player, animator, armsAnimationLayer, pickUpSound,
                         throwSound, tuvomotion, forcepicktuvo, heldObj, joint, timeOfPickup, timeOfThrow,
                         objectDefInterpolation))

void Tuvo::OnCreated() {
    if (!tuvoPos)
        if (GameObject* hold = GameObject::Find("tuvoPos")) tuvoPos = &hold->transform();
    player = GameObject::Find("Player");
    animator->SetLayerWeight(armsAnimationLayer, 1);
}

void Tuvo::OnUpdate() {
    if (!tuvoPos)
        if (GameObject* hold = GameObject::Find("tuvoPos")) tuvoPos = &hold->transform();
    if (Input::GetButtonDown("Horizontal")) tuvomotion = true;
    if (Input::GetButtonUp("Horizontal")) tuvomotion = false;
    const bool press = Input::GetButtonDown("Tuvodrop");
    // Leaving the forced zone does not clear the flag here; it lasts until the next press.
    if (press) forcepicktuvo = false;
    // The 0.1 s wait keeps the press that lifted the dog from also releasing it: after a lift at
    // 5.0, a press at 5.05 is ignored and one at 5.2 releases.
    if (heldObj && press && Time::time() > timeOfPickup + 0.1f)
        Release(tuvomotion ? throwForceTuvo : dropForceTuvo);
    // heldObj is tested again because the release above may just have cleared it, and Release
    // dereferences it.
    if (heldObj && gameObject().Need<Health>().tuvoDrop) Release(dropForceTuvo);
    animator->SetBool("HoldingPickup", heldObj && heldObj->CompareTag("Tuvo"));
    animator->SetBool("HoldingPushable", false);
}

void Tuvo::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("ForceTuvoPickup")) forcepicktuvo = true;
    // Holding the button is enough here, so without the 0.2 s pause a dog just released and still
    // overlapping would be lifted again at once.
    if (other.CompareTag("Tuvo") && !heldObj && Time::time() > timeOfThrow + 0.2f &&
        (forcepicktuvo || Input::GetButton("Tuvodrop")))
        LiftPickup(other);
    if (other.CompareTag("Droptuvocol") && heldObj && Time::time() > timeOfPickup + 0.1f)
        Release(dropForceTuvo);
}

void Tuvo::LiftPickup(platform::Collider& other) {
    // Mask value 2, as the carrier was written: the message speaks of layer index 2.
    if (!platform::Physics::OverlapSphere(tuvoPos->position(), checkRadius, 2).empty()) {
        Debug::Info("Can't lift object here. If nothing is above the player, make sure triggers are set to "
                    "layer index 2 (ignore raycast by default)",
                    &gameObject());
        return;
    }
    Rigidbody* body = other.attachedRigidbody();
    if (!body) platform::ThrowMissingReference("Rigidbody");
    heldObj = &body->gameObject();
    // Moved before the joint is added, so that the bodies are joined with the dog already at the
    // hold point.
    heldObj->transform().SetPosition(tuvoPos->position());
    objectDefInterpolation = body->interpolation;
    body->interpolation = 1;
    joint = heldObj->AddComponent<platform::FixedJoint>();
    joint->connectedBody = &gameObject().Need<Rigidbody>();
    body->mass = 0.01f;
    timeOfPickup = Time::time();
    PlayClip(pickUpSound);
}

// Throw and drop differ only in the velocity change given in the dog's own axes.
void Tuvo::Release(const Vector3& velocityChange) {
    PlayClip(throwSound);
    if (joint) platform::Destroy(joint.get());
    joint = nullptr;
    Rigidbody& body = heldObj->Need<Rigidbody>();
    body.interpolation = objectDefInterpolation;
    // A fixed value, not the mass the body had before the lift.
    body.mass = 0.8f;
    // A velocity change ignores mass: (0, 5, 7) adds 5 up and 7 forward whatever the body weighs.
    body.AddRelativeForce(velocityChange, platform::ForceMode::VelocityChange);
    heldObj = nullptr;
    timeOfThrow = Time::time();
}

void Tuvo::PlayClip(const std::string& clip) {
    if (clip.empty()) return;
    auto& source = gameObject().Need<platform::AudioSource>();
    source.clip = clip;
    source.SetVolume(1);
    source.Play();
}
