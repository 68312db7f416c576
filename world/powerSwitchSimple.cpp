/*
 * Holds the small parts that lifts, pipes and power switches are built from; most poll another
 * object in each frame instead of being told of a change. The two zap switches flip isOn and show
 * it on their lamps and effects, and pipeFlap reads switchFlap's isOn to turn its flap and to
 * decide whether the rock comes back. Switch steers a lift purely by its distance from liftstart.
 */
#include "world/powerSwitchSimple.h"

#include "hero/Health.h"
#include "hero/screenfaderInOut.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/PowerSwitch.h"
#include "world/instantiateBall.h"

#include <algorithm>

PLATFORM_REGISTER(powerSwitchSimple, platform::Behaviour,
                  FIELDS(redLight, greenLight, power, receiverPower, tuvo, player, isOn))
PLATFORM_REGISTER(switchFlap, platform::Behaviour,
                  FIELDS(tuvo, player, isOn, canSwitch, redButton, greenButton, electricity, receiver))
PLATFORM_REGISTER(liftGears, platform::Behaviour, FIELDS(speed, elevator, liftstart, traveldistance, spin))
PLATFORM_REGISTER(powershift, platform::Behaviour, FIELDS(tuvo, tuvoison))
PLATFORM_REGISTER(liftChecker, platform::Behaviour, FIELDS(canlift))
PLATFORM_REGISTER(liftposLimiter, platform::Behaviour, FIELDS(test))
PLATFORM_REGISTER(PlatformFriction, platform::Behaviour, FIELDS(platformphysics))
PLATFORM_REGISTER(pipeFlap, platform::Behaviour,
                  FIELDS(mySwitch, startRot, flap, rock, rockStartPos, pipe, rockCount))
PLATFORM_REGISTER(Switch, platform::Behaviour,
                  FIELDS(speed, lift, traveldistance, liftstart, switchregister, up, down, pingpong, liftup,
                         switchon, reachedend, tuvo, player, fader))

namespace {

// The simple switches' reach; strict, like the lift switch's.
constexpr float kReach = 5;

bool DogNear(const Transform& self, const Ref<GameObject>& tuvo) {
    return Vector3::Distance(self.position(), tuvo->transform().position()) < kReach;
}

} // namespace

void powerSwitchSimple::OnStart() {
    tuvo = GameObject::Find("TUVO");
    player = GameObject::Find("Player");
    reset_.Find();
}

void powerSwitchSimple::OnUpdate() {
    if (reset_.noOneCanSee()) isOn = false;
    if (DogNear(transform(), tuvo) && platform::TouchControls::GetButtonDown("Zap")) isOn = !isOn;
    // Written in every frame, so the lamps follow isOn whether a zap or the blackout changed it.
    greenLight->SetActive(isOn);
    power->SetActive(isOn);
    receiverPower->SetActive(isOn);
    redLight->SetActive(!isOn);
}

void switchFlap::OnStart() {
    tuvo = GameObject::Find("TUVO");
    player = GameObject::Find("Player");
    reset_.Find();
}

void switchFlap::OnUpdate() {
    if (reset_.noOneCanSee()) isOn = false;
    if (DogNear(transform(), tuvo)) {
        // Both tests below use the state from before the press, so one press cannot switch on and
        // off again in the same frame.
        const bool wasOn = isOn;
        const bool press = platform::TouchControls::GetButtonDown("Zap");
        if (!wasOn && press && canSwitch) {
            isOn = true;
            // Switching on spends canSwitch, and only the release of "Zap" gives it back, so
            // switching off takes a second press.
            canSwitch = false;
        }
        if (wasOn && press && canSwitch) isOn = false;
    }
    // Stands outside the reach test, so a dog that walks off with the button held still arms the
    // switch again on release.
    if (platform::TouchControls::GetButtonUp("Zap")) canSwitch = true;
    greenButton->SetActive(isOn);
    receiver->SetActive(isOn);
    electricity->SetActive(isOn);
    redButton->SetActive(!isOn);
}

void liftGears::OnUpdate() {
    const float e = Vector3::Distance(elevator->transform().position(), liftstart->transform().position());
    // Less than 1 from its start the elevator counts as parked and the gears rest.
    if (e < 1) spin = false;
    if (e > 1 && e < traveldistance) spin = true;
    if (spin) TurnGear(gameObject(), Vector3::left(), speed);
}

void powershift::OnStart() {
    tuvo = GameObject::Find("TUVO");
}

void powershift::OnUpdate() {
    const float t = Vector3::Distance(transform().position(), tuvo->transform().position());
    // At exactly 1.5 neither test matches and the last value stays.
    if (t < 1.5f) tuvoison = true;
    if (t > 1.5f) tuvoison = false;
}

void liftChecker::OnTriggerHold(platform::Collider& other) {
    // Cage reads this flag before it accepts a press.
    if (other.CompareTag("cageIdentifier")) canlift = true;
}

void liftChecker::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("cageIdentifier")) canlift = false;
}

void pipeFlap::OnStart() {
    startRot = flap->transform().rotation();
    rockStartPos = rock->transform().position();
}

void pipeFlap::OnUpdate() {
    const bool on = mySwitch->Need<switchFlap>().isOn;
    // 1.
    if (!pipe->Need<instantiateBall>().rockGone) {
        const float r = Vector3::Distance(rock->transform().position(), rockStartPos);
        // With the switch on, a rock more than 32 away comes back at counts 0 and 1, so twice; at
        // count 2 it stays out. With the switch off it comes back whatever the count.
        if (r > 32 && (rockCount <= 1 || !on)) {
            // At rest: no spin carried back either.
            auto& body = rock->Need<platform::Rigidbody>();
            rock->transform().SetPosition(rockStartPos);
            body.SetVelocity(Vector3::zero());
            body.SetAngularVelocity(Vector3::zero());
            ++rockCount;
        }
        // Runs after the increment above, so returns made while off are never held against the
        // next switch-on.
        if (rockCount != 0 && !on) rockCount = 0;
    }
    // 2.
    const Quaternion open = Quaternion::AngleAxis(180, Vector3(0, 0, -1));
    // The share of the remaining turn made in this frame: 0.02 s gives 0.36, and 0.1 s would give
    // 1.8, cut to 1 so the flap stops at its target.
    const float k = std::min(1.f, 18 * Time::deltaTime());
    Transform& t = flap->transform();
    t.SetRotation(Quaternion::Lerp(t.rotation(), on ? open : startRot, k));
}

void Switch::OnCreated() {
    // The reach is measured to the dog's head, not to his root object.
    tuvo = GameObject::Find("tuvo_head");
    player = GameObject::Find("Player");
    fader = GameObject::Find("screenfadeInOut");
    MakeKinematic(gameObject());
    transform().DetachChildren();
}

void Switch::PutLiftAtStart() {
    lift->transform().SetPosition(liftstart->transform().position());
}

// Kinematic moves at the physics step length; a return never passes the start.
void Switch::Move(const Vector3& axis, bool towardStart) {
    auto& body = lift->Need<platform::Rigidbody>();
    // On the way back the dot product is the distance left along the axis. With 0.05 left, a step
    // of 0.1 is cut to 0.05; once past the start the product is negative and the step becomes 0.
    float step = speed * Time::fixedDeltaTime();
    if (towardStart)
        step = std::min(
            step, std::max(0.f, Vector3::Dot(liftstart->transform().position() - body.position(), axis)));
    body.MovePosition(body.position() + axis * step);
}

void Switch::OnUpdate() {
    const float t = Vector3::Distance(transform().position(), tuvo->transform().position());
    // Measured before any move or reset, so each test in this frame sees the lift where the frame
    // found it.
    const float d = Vector3::Distance(lift->transform().position(), liftstart->transform().position());
    // 1.
    if (up) {
        if (liftup && d < traveldistance) Move(Vector3::up(), false);
        if (!liftup && d > 1) Move(Vector3::down(), true);
    }
    // 2.
    if (player->Need<Health>().tuvoDrop) {
        PutLiftAtStart();
        // Otherwise an "up" lift would set off again straight from its start.
        liftup = false;
    }
    // 3.
    if (fader->Need<screenfaderInOut>().isblack) {
        PutLiftAtStart();
        liftup = false;
    }
    // 4.
    if (down) {
        // For a "down" lift the flag reads the other way round: false sends it down as far as
        // traveldistance, true brings it back up.
        if (!liftup && d < traveldistance) Move(Vector3::down(), false);
        if (liftup && d > 1) Move(Vector3::up(), true);
    }
    // 5.
    if (pingpong && switchon) Move(reachedend ? Vector3::forward() : Vector3::back(), false);
    // 6.
    if (d < 0.11f) reachedend = true;
    // Between 0.11 and traveldistance the direction is kept, which makes the lift shuttle instead
    // of trembling at one end.
    if (d > traveldistance) reachedend = false;
    // 7.
    if (platform::Input::GetButtonDown("Grab") && t < switchregister) {
        // The two distance tests exclude each other, so a press flips liftup at most once. At 1.5
        // from the start it sends the lift off, at 8 it calls a lift on its way out back, and at
        // exactly 2 it changes only switchon.
        if (d < 2 && !liftup) liftup = true;
        if (d > 2 && liftup) liftup = false;
        switchon = !switchon;
    }
}
