/*
 * Runs the lift cycle of a movable object from its distance to the energy ball and from the
 * "Trigger" button. `canAddJoint` allows the next pickup and `canstartletgo` the next release. The
 * physics step starts `pickup` when the ball is close and `letgo` when it is far, while the frame
 * update handles the trigger shot, the upright turn and the return to the start. A big box skips
 * all of this but the sounds and the upright turn, and is pulled by force instead.
 */
#include "hero/PickupScript.h"

#include <cmath>

#include "hero/EventSound.h"

#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"

PLATFORM_REGISTER(PickupScript, platform::Behaviour,
                  FIELDS(isBigbox, issheep, isrock, dragonFly, hiddenBox, shootSpeed, respawnDistance,
                         canReset, PullForce, sheepElectricity, pickedup, canstartletgo, canAddJoint,
                         startPos, energy, liftPos, player),
                  ROUTINES(pickup, letgo, shootPickup))

namespace {
// An unknown layer name is logged and leaves the object on its present layer.
void SetLayer(GameObject& object, const char* name) {
    const int layer = platform::Physics::NameToLayer(name);
    if (layer < 0) {
        Debug::Error(std::string("PickupScript: the project has no layer \"") + name + "\"", &object);
        return;
    }
    object.layer = layer;
}

void RemoveSprings(GameObject& object) {
    for (auto* spring : object.GetComponents<platform::SpringJoint>())
        platform::Destroy(spring);
}
} // namespace

void PickupScript::OnCreated() {
    energy = GameObject::Find("ShootProjectile");
    liftPos = GameObject::Find("liftPos");
    player = GameObject::Find("Player");
    if (energy) ballParking_ = energy->transform().position();
    if (issheep && sheepElectricity) sheepElectricity->SetActive(false);
    startPos = transform().position();
    auto& audio = platform::AudioSystem::Get();
    // One instance per sound is kept and restarted at each impact; the frame update moves both
    // along with the object.
    littleBox = audio.CreateInstance("event:/Environment/OBJ_Little_Box_Impact", this);
    littleRock = audio.CreateInstance("event:/Environment/OBJ_Little_Rock_Impact", this);
}

void PickupScript::OnUpdate() {
    platform::Rigidbody& body = gameObject().Need<platform::Rigidbody>();
    const Vector3 here = transform().position();
    // 1.
    FollowWithVolume(littleBox, here, 0.45f);
    FollowWithVolume(littleRock, here, 0.45f);
    // 2. At the lift point it turns upright and stops spinning.
    if (Vector3::Distance(here, liftPos->transform().position()) < 1) {
        // Freezing keeps the physics from working against the turn below, which covers 3% of the
        // remaining angle in a 0.02 s frame.
        if (!body.freezeRotation()) body.SetFreezeRotation(true);
        transform().SetRotation(
            Quaternion::Slerp(transform().rotation(), Quaternion::identity(), Time::deltaTime() * 1.5f));
    } else if (body.freezeRotation()) {
        body.SetFreezeRotation(false);
    }
    // 3.
    if (isBigbox) return;
    // 4. Put back when lost.
    const float fromStart = Vector3::Distance(here, startPos);
    // Within 10 units of its start a hidden box gets no launch speed, so a shot there only stops
    // it. This overwrites any configured `shootSpeed`.
    if (hiddenBox) shootSpeed = fromStart > 10 ? 10.f : 0.f;
    if (fromStart > respawnDistance && canReset) {
        transform().SetPosition(startPos);
        // Without this it would carry the speed of its fall or flight away from the start again.
        body.SetVelocity(Vector3::zero());
    }
    // 5. The trigger shoots away whatever may let go.
    if (platform::TouchControls::GetButtonDown("Trigger") && canstartletgo) {
        // The energy ball stays on a shot object until the levitation ends; were the pickup re-armed at
        // once, the ball would hang it back on the spring in the next step, wherever it flies.
        if (Vector3::Distance(energy->transform().position(), here) < 1)
            rearmWhenBallParks_ = true;
        else
            canAddJoint = true;
        // Both routines are needed: `letgo` takes off the spring that would pull the object back,
        // and `shootPickup` gives it its speed.
        StartRoutine("letgo");
        StartRoutine("shootPickup");
    }
}

void PickupScript::OnStep() {
    const Vector3 here = transform().position();
    const Vector3 ball = energy->transform().position();
    const float d = Vector3::Distance(here, ball);
    if (!isBigbox) {
        if (rearmWhenBallParks_ && Vector3::Distance(ball, ballParking_) < 1) {
            rearmWhenBallParks_ = false;
            canAddJoint = true;
        }
        // This also arms a new object: `canAddJoint` begins false and `canstartletgo` true, so a
        // ball more than 100 away opens the first pickup.
        if (d > 100 && canstartletgo) {
            canAddJoint = true;
            StartRoutine("letgo");
        }
        if (d < 1 && canAddJoint) StartRoutine("pickup");
    } else if (d < 1) {
        Transform& lift = liftPos->transform();
        // The pull acts along x only and grows with the gap: 5 units at `PullForce` 2 give a force
        // of 10.
        gameObject().Need<platform::Rigidbody>().AddForce(
            Vector3(PullForce * (lift.position().x - here.x), 0, 0));
        // The lift point is drawn to the box as well, by a share that grows with distance: 5 units
        // at a 0.02 s step give 0.4 of the gap.
        const float t = Vector3::Distance(lift.position(), here) * Time::fixedDeltaTime() * 4;
        lift.SetPosition(Vector3::Lerp(lift.position(), here, t));
    }
}

Routine PickupScript::pickup() {
    // Cleared before the first wait, so that later steps with the ball still near do not start a
    // second pickup and add another spring.
    canAddJoint = false;
    pickedup = true;
    SetLayer(gameObject(), "Ignore Raycast"); // the target ray passes through it
    co_await WaitSeconds(0.001f);
    // After an earlier `letgo`, neither the trigger nor the distance rule can release the object
    // until this point.
    canstartletgo = true;
    auto* spring = gameObject().AddComponent<platform::SpringJoint>();
    spring->connectedBody = liftPos->GetComponent<platform::Rigidbody>();
    // With automatic anchors off, the zero anchors pull the object's origin onto the lift point's
    // instead of holding the offset it had when caught.
    spring->autoConfigureConnectedAnchor = false;
    spring->anchor = Vector3::zero();
    spring->connectedAnchor = Vector3::zero();
    platform::Rigidbody& body = gameObject().Need<platform::Rigidbody>();
    // Gravity would make it hang below the lift point, and the drag calms its swinging; `letgo`
    // undoes both, except for a dragonfly.
    body.useGravity = false;
    body.drag = 5;
    body.angularDrag = 5;
    spring->spring = kSpring;
    spring->damper = kDamper;
    if (issheep && sheepElectricity) sheepElectricity->SetActive(true);
}

Routine PickupScript::letgo() {
    co_await WaitSeconds(0.01f);
    // Closes the distance rule, which would otherwise start this routine again in each step while
    // the ball is far away.
    canstartletgo = false;
    pickedup = false;
    platform::Rigidbody& body = gameObject().Need<platform::Rigidbody>();
    body.SetFreezeRotation(false);
    RemoveSprings(gameObject());
    SetLayer(gameObject(), isBigbox ? "Pushable" : "Pickups");
    if (!dragonFly) {
        body.useGravity = true;
        body.drag = 0;
        body.angularDrag = 0.2f;
    } else {
        // Gravity is not switched back on here, so a dragonfly that was lifted keeps hovering.
        body.drag = 5;
    }
    co_await WaitSeconds(0.1f);
    if (issheep && sheepElectricity) sheepElectricity->SetActive(false);
}

Routine PickupScript::shootPickup() {
    platform::Rigidbody& body = gameObject().Need<platform::Rigidbody>();
    // Stopping first makes the launch independent of how the object was swinging.
    body.SetVelocity(Vector3::zero());
    co_await WaitSeconds(0.01f);
    // With the lift point on the hero there is no aim: the object only stops.
    const Vector3 aim = liftPos->transform().position() - player->transform().position();
    // A velocity change ignores mass, so light and heavy objects leave equally fast: an aim of (3,
    // 4, 0) at speed 40 adds (24, 32, 0).
    gameObject().Need<platform::Rigidbody>().AddForce(aim.normalized() * shootSpeed,
                                                      platform::ForceMode::VelocityChange);
    pickedup = false;
    co_await WaitSeconds(0.1f);
}

void PickupScript::OnTriggerBegin(platform::Collider& other) {
    // A bullet starts the push alone; the spring, layer, gravity and drag stay as they are because
    // `letgo` is not run.
    if (other.CompareTag("Gun")) StartRoutine("shootPickup");
}

void PickupScript::OnContactBegin(const platform::Contact& contact) {
    (void)contact;
    // Its speed as it hit: the contact is reported after the step that resolved it.
    const float speed = gameObject().Need<platform::Rigidbody>().preSolveVelocity().magnitude();
    // Touches at a speed of 7 or less stay silent.
    if (speed <= 7) return;
    if (isrock)
        littleRock.Start();
    else if (!issheep)
        littleBox.Start();
}
