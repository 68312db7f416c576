#include "hero/Throwing.h"

#include <algorithm>

#include "hero/PlayerMove.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

using platform::Input;
using platform::Rigidbody;

PLATFORM_REGISTER(Throwing, platform::Behaviour,
                  FIELDS(throwForce, dropForce, checkRadius, weightChange, pullDamping, pickUpSound,
                         throwSound, animator, armsAnimationLayer, grabBox, liftPos, heldObj, joint, holdPos,
                         timeOfPickup, timeOfThrow, defRotateSpeed, objectDefInterpolation),
                  METHODS(ThrowPickup))

namespace {
bool Refused(float weightChange, const GameObject& hero) {
    if (weightChange > 0) return false;
    Debug::Error("Throwing.weightChange must be above 0 (it is " + std::to_string(weightChange) +
                     "): held objects keep their mass",
                 &hero);
    return true;
}
} // namespace

void Throwing::OnCreated() {
    if (!liftPos) liftPos = GameObject::Find("liftPos");
    if (!grabBox) {
        grabBox = GameObject::Create("ThrowingGrabBox", &transform());
        grabBox->transform().SetLocalPosition(Vector3(0, 0, 0.5f));
        grabBox->AddComponent<platform::BoxCollider>()->isTrigger = true;
        Debug::Warning(
            "No grabBox object assigned to 'Throwing' script, one has been created and assigned for you",
            &gameObject());
    }
    defRotateSpeed = gameObject().Need<PlayerMove>().rotateSpeed;
    if (animator) animator->SetLayerWeight(armsAnimationLayer, 1);
    Refused(weightChange, gameObject());
}

void Throwing::OnUpdate() {
    const float now = Time::time();
    auto mayLetGo = [&] { return heldObj && now - timeOfPickup > 0.1f && heldObj->CompareTag("Pickup"); };
    // 1, 2.
    if (Input::GetButtonDown("Tuvodrop") && mayLetGo()) DropPickup();
    if (Input::GetButtonDown("Grab") && mayLetGo()) DropPickup();
    if (Input::GetButtonDown("Shoot") && mayLetGo()) ThrowPickup();
    // 3.
    if (animator) {
        animator->SetBool("HoldingPickup", heldObj && heldObj->CompareTag("Pickup"));
        animator->SetBool("HoldingPushable", heldObj && heldObj->CompareTag("Pushable"));
    }
    // 4.
    if (heldObj && heldObj->CompareTag("Pushable")) {
        if (Input::GetButtonUp("Grab")) DropPushable();
        if (!joint) {
            DropPushable();
            Debug::Info(
                "'Pushable' object dropped because the 'holdingBreakForce' or 'holdingBreakTorque' was "
                "exceeded",
                &gameObject());
        }
    }
}

void Throwing::OnTriggerHold(platform::Collider& other) {
    if (!Input::GetButton("Grab") || heldObj || Time::time() - timeOfThrow <= 0.2f) return;
    if (other.CompareTag("Pickup")) LiftPickup(other);
    if (other.CompareTag("Pushable")) GrabPushable(other);
}

void Throwing::LiftPickup(platform::Collider& other) {
    // Without a mesh the object is not lifted.
    other.gameObject().Need<platform::MeshRenderer>();
    holdPos = liftPos->transform().position();
    // Mask value 2, as the carrier was written: the message speaks of layer index 2.
    if (!platform::Physics::OverlapSphere(holdPos, checkRadius, 2).empty()) {
        Debug::Info("Can't lift object here. If nothing is above the player, make sure triggers are set to "
                    "layer index 2 (ignore raycast by default)",
                    &gameObject());
        return;
    }
    heldObj = &other.gameObject();
    Rigidbody& body = heldObj->Need<Rigidbody>();
    objectDefInterpolation = body.interpolation;
    body.interpolation = 1;
    heldObj->transform().SetPositionAndRotation(holdPos, transform().rotation());
    AddJoint();
    heldMass_ = body.mass;
    if (!Refused(weightChange, gameObject()))
        body.mass = std::max(body.mass * weightChange, Rigidbody::kMinMass);
    timeOfPickup = Time::time();
}

void Throwing::AddJoint() {
    if (!heldObj) return;
    PlayClip(pickUpSound);
    Attach();
}

void Throwing::Attach() {
    joint = heldObj->AddComponent<platform::FixedJoint>();
    joint->connectedBody = &gameObject().Need<Rigidbody>();
}

// The pushable is dragged on a joint of its own, so it stays held until "Grab" goes up or the joint
// breaks; a pushable without a body can't be jointed and goes again in the next frame.
void Throwing::GrabPushable(platform::Collider& other) {
    heldObj = &other.gameObject();
    Transform& held = heldObj->transform();
    held.SetPosition(Vector3::Lerp(held.position(), transform().position(),
                                   Mathf::Clamp01(pullDamping * Time::deltaTime())));
    gameObject().Need<PlayerMove>().rotateSpeed = 0;
    if (auto* body = heldObj->GetComponent<Rigidbody>()) {
        objectDefInterpolation = body->interpolation; // put back as it was when it is dropped
        Attach();
    }
}

void Throwing::ThrowPickup() {
    Release(throwForce);
}

void Throwing::DropPickup() {
    Release(dropForce);
}

// Throw and drop differ only in the velocity change given in the held object's own axes.
void Throwing::Release(const Vector3& velocityChange) {
    PlayClip(throwSound);
    // The joint goes at the end of the frame; until then this frame still sees it.
    if (joint) platform::Destroy(joint.get());
    Rigidbody& body = heldObj->Need<Rigidbody>();
    body.interpolation = objectDefInterpolation;
    // Dividing by the factor would not undo a mass held at the least value.
    body.mass = heldMass_;
    body.AddRelativeForce(velocityChange, platform::ForceMode::VelocityChange);
    heldObj = nullptr;
    timeOfThrow = Time::time();
}

void Throwing::DropPushable() {
    if (heldObj)
        if (auto* body = heldObj->GetComponent<Rigidbody>()) body->interpolation = objectDefInterpolation;
    // The joint goes at the end of the frame; until then this frame still sees it.
    if (joint) platform::Destroy(joint.get());
    gameObject().Need<PlayerMove>().rotateSpeed = defRotateSpeed;
    heldObj = nullptr;
    timeOfThrow = Time::time();
}

void Throwing::PlayClip(const std::string& clip) {
    if (clip.empty()) return;
    gameObject().Need<platform::AudioSource>().PlayOneShot(clip, 1);
}
