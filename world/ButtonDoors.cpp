/*
 * Drives gates, gears, lamps and sounds from floor buttons. FloorButtonDown only feeds the
 * animator's Down parameter; the gates react to the measured distance between a button and its
 * receiver, so they follow where the button really is. How far a gate has opened is likewise
 * measured each frame, from door to hinge, and GateStep and TurnAll do the moving. FloatingIsland
 * needs two buttons at once and moves by a timed interpolation instead of physics steps.
 */
#include "world/ButtonDoors.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/PowerSwitch.h"

PLATFORM_REGISTER(ButtonDoors, platform::Behaviour,
                  FIELDS(animator, player, tuvo, receiver, door, doorhinge, traveldistance, speed, speedgears,
                         gearsleft, gearsright, greenlight, redlight, weighton, buttonOpen, buttonClose,
                         doorSlam, canSlamDoor),
                  ROUTINES(doorSlamSound))
PLATFORM_REGISTER(ButtonsIsland, platform::Behaviour, FIELDS(animator, player, tuvo, weighton))
PLATFORM_REGISTER(Doors, platform::Behaviour,
                  FIELDS(speed, traveldistance, door, button, doorhinge, receiver, gears))
PLATFORM_REGISTER(ButtonGenerator, platform::Behaviour,
                  FIELDS(speed, traveldistance, door, button, doorhinge, receiver, gears))
PLATFORM_REGISTER(FloatingIsland, platform::Behaviour,
                  FIELDS(button, receiver, secondbutton, secondreceiver, greenlight01, redlight01,
                         greenlight02, redlight02, gearsleft, gearsright, speedgears, buttonpress, lerpTime,
                         moveDistance, currentLerpTime, startPos, endPos, turnedon, canstartbtndown,
                         mountainMovingSound, mountainStopSound),
                  ROUTINES(buttonDown))

namespace {

float Dist(const Ref<GameObject>& a, const Ref<GameObject>& b) {
    return Vector3::Distance(a->transform().position(), b->transform().position());
}

// One kinematic step of a gate per frame, at the physics step length whatever the frame time. A step
// toward the hinge stops on it: a long step would otherwise jump the window the close stops in and carry
// the gate on without end.
void GateStep(GameObject& gate, const Vector3& axis, float speed, const GameObject* stopAt) {
    auto& body = gate.Need<platform::Rigidbody>();
    const Vector3 at = body.position();
    float step = speed * Time::fixedDeltaTime();
    // The dot product is the distance left along the axis. With a step of 0.06 and 0.02 left the
    // gate moves 0.02; past the hinge the product is negative and the inner max makes it no step
    // at all.
    if (stopAt) step = std::min(step, std::max(0.f, Vector3::Dot(stopAt->transform().position() - at, axis)));
    body.MovePosition(at + axis * step);
}

void TurnAll(const std::vector<Ref<GameObject>>& gears, const Vector3& axis, float rate) {
    for (const auto& g : gears)
        TurnGear(*g, axis, rate);
}

// The hero and the dog are not weights; FloorButtonDown judges them by distance.
bool IsWeight(const platform::Collider& other) {
    return other.CompareTag("Pushable") || other.CompareTag("ballUnfreezer");
}

} // namespace

// Distances run to the cap's present position in all three axes, and both limits are strict. With
// hero and dog both 4.5 away, the dog alone holds the button down.
bool FloorButtonDown(const Transform& cap, bool weighton, const Ref<GameObject>& player,
                     const Ref<GameObject>& tuvo) {
    const float h = Vector3::Distance(player->transform().position(), cap.position());
    const float t = Vector3::Distance(tuvo->transform().position(), cap.position());
    return weighton || h < 4 || t < 5;
}

void ButtonDoors::OnStart() {
    player = GameObject::Find("Player");
    tuvo = GameObject::Find("TUVO");
}

void ButtonDoors::OnTriggerBegin(platform::Collider& other) {
    if (IsWeight(other)) weighton = true;
}

// The last weight to leave lifts the button, even with another still on it.
void ButtonDoors::OnTriggerEnd(platform::Collider& other) {
    if (IsWeight(other)) weighton = false;
}

void ButtonDoors::OnUpdate() {
    animator->SetBool("Down", FloorButtonDown(transform(), weighton, player, tuvo));
    const float r = Vector3::Distance(transform().position(), receiver->transform().position());
    const float g = Dist(door, doorhinge);
    auto& source = gameObject().Need<platform::AudioSource>();
    // 1.
    if (g > traveldistance) source.Stop();
    // 2.
    if (g < 0.1f && canSlamDoor) StartRoutine("doorSlamSound");
    // Arms the slam whenever the door is away from its hinge. The routine disarms it, so one
    // closing gives one slam although the door then rests there for many frames.
    if (g > 0.1f) canSlamDoor = true;
    // 3.
    if (r < 0.1f && g < traveldistance) {
        source.clip = buttonOpen;
        if (!source.isPlaying()) source.Play();
        GateStep(*door, Vector3::up(), speed, nullptr);
        // The lamps are set only in the two moving branches, so a gate at rest keeps the last
        // setting.
        greenlight->SetActive(true);
        redlight->SetActive(false);
        TurnAll(gearsleft, Vector3::left(), speedgears);
        TurnAll(gearsright, Vector3::right(), speedgears);
    }
    // 4.
    if (r > 0.1f && g > 0.1f) {
        source.clip = buttonClose;
        if (!source.isPlaying()) source.Play();
        GateStep(*door, Vector3::down(), speed, doorhinge.get());
        greenlight->SetActive(false);
        redlight->SetActive(true);
        TurnAll(gearsleft, Vector3::right(), speedgears);
        TurnAll(gearsright, Vector3::left(), speedgears);
    }
}

Routine ButtonDoors::doorSlamSound() {
    // Cleared before the first wait; otherwise OnUpdate would start another routine on the next
    // frame.
    canSlamDoor = false;
    auto& source = gameObject().Need<platform::AudioSource>();
    source.Stop();
    co_await WaitSeconds(0.001f);
    source.clip = doorSlam;
    if (!source.isPlaying()) source.Play();
    co_await WaitSeconds(0.5f);
    source.Stop();
}

void ButtonsIsland::OnStart() {
    player = GameObject::Find("Player");
    tuvo = GameObject::Find("TUVO");
}

void ButtonsIsland::OnUpdate() {
    animator->SetBool("Down", FloorButtonDown(transform(), weighton, player, tuvo));
}

void Doors::OnStart() {
    MakeKinematic(gameObject());
    // From here on this object's own movement no longer carries its former children along.
    transform().DetachChildren();
}

// Between 0.4 and 0.5 both moves are issued; the later, closing one is the one the step takes.
void Doors::OnUpdate() {
    const float r = Dist(receiver, button);
    const float g = Dist(door, doorhinge);
    if (r < 0.5f && g < traveldistance) {
        GateStep(*door, Vector3::up(), speed, nullptr);
        TurnAll(gears, Vector3::left(), speed);
    }
    if (r > 0.4f && g > 0.1f) {
        GateStep(*door, Vector3::down(), speed, doorhinge.get());
        TurnAll(gears, Vector3::left(), speed);
    }
}

// There is no lowering branch: when the button comes up, the door stays as high as it got.
void ButtonGenerator::OnUpdate() {
    if (Dist(receiver, button) < 0.5f && Dist(door, doorhinge) < traveldistance) {
        GateStep(*door, Vector3::up(), speed, nullptr);
        TurnAll(gears, Vector3::left(), speed);
    }
}

void FloatingIsland::OnCreated() {
    mountainStopSound = GameObject::Find("mountainStopSound");
    mountainMovingSound = GameObject::Find("mountainMovingSound");
    currentLerpTime = 0;
    MakeKinematic(gameObject());
}

void FloatingIsland::OnStart() {
    startPos = transform().position();
    endPos = startPos + transform().up() * moveDistance;
}

void FloatingIsland::OnUpdate() {
    const float d1 = Dist(receiver, button);
    const float d2 = Dist(secondreceiver, secondbutton);
    // At exactly 0.1 a button is neither pressed nor released, so none of its lamp branches run.
    const bool onePressed = d1 < 0.1f, twoPressed = d2 < 0.1f;
    const bool oneReleased = d1 > 0.1f, twoReleased = d2 > 0.1f;
    const bool atEnd = transform().position() == endPos;
    auto& moving = mountainMovingSound->Need<platform::AudioSource>();
    // 1.
    if (onePressed && twoPressed && atEnd) {
        moving.Stop();
        auto& stop = mountainStopSound->Need<platform::AudioSource>();
        if (!stop.isPlaying()) stop.Play();
    }
    // 2.
    if (turnedon && !atEnd && !moving.isPlaying()) moving.Play();
    // turnedon still holds the previous frame's value here, as step 5 sets it later, so the moving
    // sound starts, and on a release stops, one frame behind the buttons.
    if (!turnedon) moving.Stop();
    // 3.
    if (oneReleased && twoReleased) {
        // Rearmed only with both buttons up, so the press sound comes with the first button and
        // not again when one of two is released.
        canstartbtndown = true;
        gameObject().Need<platform::AudioSource>().Stop();
    }
    // 4.
    if (onePressed != twoPressed && canstartbtndown) StartRoutine("buttonDown");
    // 5.
    if (onePressed && twoPressed) turnedon = true;
    if (oneReleased) {
        turnedon = false;
        redlight01->SetActive(true);
    }
    if (onePressed) greenlight01->SetActive(true);
    if (twoReleased) {
        turnedon = false;
        redlight02->SetActive(true);
    }
    if (twoPressed) greenlight02->SetActive(true);
    // 6.
    if (turnedon) {
        if (!atEnd) {
            TurnAll(gearsleft, Vector3::left(), speedgears);
            TurnAll(gearsright, Vector3::right(), speedgears);
        }
        // The clamp makes the factor end at 1: with lerpTime 4 and 3.98 elapsed, a frame of 0.03
        // gives 4, not 4.01. A release does not reset the time, so the island waits in place and
        // later goes on from there.
        currentLerpTime = std::min(currentLerpTime + Time::deltaTime(), lerpTime);
        transform().SetPosition(Vector3::Lerp(startPos, endPos, currentLerpTime / lerpTime));
    }
}

Routine FloatingIsland::buttonDown() {
    canstartbtndown = false;
    auto& source = gameObject().Need<platform::AudioSource>();
    if (!source.isPlaying()) {
        source.clip = buttonpress;
        source.Play();
    }
    co_await WaitSeconds(2);
    source.Stop();
}
