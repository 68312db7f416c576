/*
 * Runs a switch-operated lift between liftstart and traveldistance, together with its gears, lamps
 * and sounds. OnUpdate is one ordered pass: a reset comes before the distances are measured, then
 * the mode flags move the lift, and the Zap press is read last. The distance d is taken once, so
 * steps after a move still work with the value from before it. liftup trails switchon, which
 * delays the vertical modes by a frame.
 */
#include "world/PowerSwitch.h"

#include <algorithm>

#include "hero/Health.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(PowerSwitch, platform::Behaviour,
                  FIELDS(speed, lift, tuvo, traveldistance, liftstart, liftup, switchregister, up, down,
                         sideways, pingpong, player, switchon, reachedend, redbutton, greenbutton,
                         powereffect, powereffectreceiver, gearLeft, gearRight, gearspeed, elevatorFriction,
                         elevatorNonFriction, liftUp, liftDown, canPlayLiftStop, canPlayLiftStart))

void TurnGear(GameObject& gear, const Vector3& axis, float rate) {
    gear.transform().Rotate(axis * (rate * Time::deltaTime()), Space::World);
}

void MakeKinematic(GameObject& object) {
    auto* body = object.GetComponent<platform::Rigidbody>();
    if (!body) body = object.AddComponent<platform::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    body->interpolation = 1;
}

void PowerSwitch::OnStart() {
    liftMoveSound = platform::AudioSystem::Get().CreateInstance("event:/Environment/ENV_Lift_Start", this);
    greenbutton->SetActive(false);
    powereffect->SetActive(false);
    powereffectreceiver->SetActive(false);
    tuvo = GameObject::Find("TUVO");
    player = GameObject::Find("Player");
    MakeKinematic(gameObject());
    transform().DetachChildren();
    canPlayLiftStop = true;
    canPlayLiftStart = true;
    reset_.Find();
}

void PowerSwitch::LampsOff() {
    redbutton->SetActive(true);
    greenbutton->SetActive(false);
    powereffect->SetActive(false);
    powereffectreceiver->SetActive(false);
}

void PowerSwitch::PutLiftAtStart() {
    lift->transform().SetPosition(liftstart->transform().position());
}

// A move back toward the start never passes it: a long frame would otherwise step over the window the
// return stops in, and the lift would run on without end.
void PowerSwitch::Move(const Vector3& axis, bool towardStart) {
    float step = speed * Time::deltaTime();
    if (towardStart) {
        const Vector3 rest = liftstart->transform().position() - lift->transform().position();
        // The dot product is the distance left along the axis: 0.2 left with a step of 0.5 moves
        // 0.2, and a lift already past the start moves 0.
        step = std::min(step, std::max(0.f, Vector3::Dot(rest, axis)));
    }
    lift->transform().Translate(axis * step, Space::World);
}

void PowerSwitch::Gears(const Vector3& left, const Vector3& right) {
    TurnGear(*gearLeft, left, gearspeed);
    TurnGear(*gearRight, right, gearspeed);
}

void PowerSwitch::StopTravel() {
    // The two flags are latches: the stop sound plays once per arrival, and the next departure may
    // start the moving sound again.
    canPlayLiftStop = false;
    canPlayLiftStart = true;
    liftMoveSound.Stop(platform::StopMode::Immediate);
    platform::AudioSystem::Get().PlayOneShot("event:/Environment/ENV_Lift_Stop", transform().position());
}

void PowerSwitch::OnUpdate() {
    // 1.
    liftMoveSound.Set3DPosition(lift->transform().position());
    // 2.
    if (reset_.noOneCanSee()) {
        // Done before d is measured, so the later steps see the lift at its start.
        switchon = false;
        LampsOff();
        PutLiftAtStart();
    }
    // 3.
    const float h = platform::TouchControls::GetAxisRaw("Horizontal");
    // An axis value strictly between 0 and 1 matches neither test and keeps the last material.
    if (h == 0) lift->Need<platform::Collider>().material = elevatorFriction;
    if (h == 1 || h == -1) lift->Need<platform::Collider>().material = elevatorNonFriction;
    // 4.
    const float t = Vector3::Distance(transform().position(), tuvo->transform().position());
    const float d = Vector3::Distance(lift->transform().position(), liftstart->transform().position());
    // 5.
    if (d < 1 && canPlayLiftStop) StopTravel();
    // From 1 to 2 neither sound is triggered, which keeps them from alternating near the start.
    // With traveldistance 16, the moving sound starts past 2 and ends when d goes from 15.95 to
    // 16.05.
    if (d > 2 && d < traveldistance) {
        canPlayLiftStop = true;
        if (canPlayLiftStart) {
            canPlayLiftStart = false;
            liftMoveSound.Start();
        }
    }
    if (d > traveldistance && canPlayLiftStop) StopTravel();
    auto& source = gameObject().Need<platform::AudioSource>();
    // 6.
    if (up) {
        if (switchon) {
            // After a press at the end of frame 1, frame 2 moves nothing here and sets liftup in
            // step 14, so frame 3 makes the first move.
            if (liftup && d < traveldistance) {
                source.clip = liftUp;
                if (!source.isPlaying()) source.Play();
                Move(Vector3::up(), false);
                Gears(Vector3::back(), Vector3::forward());
            }
        } else if (d > 0.5f && !liftup) {
            source.clip = liftDown;
            if (!source.isPlaying()) source.Play();
            Move(Vector3::down(), true);
            Gears(Vector3::forward(), Vector3::back());
        }
    }
    // 7.
    if (player->Need<Health>().tuvoDrop) {
        // The switch is left as it is; if it is on, step 14 sets liftup again and the lift can set
        // off anew.
        PutLiftAtStart();
        liftup = false;
    }
    // 8.
    if (reset_.noOneCanSee()) {
        PutLiftAtStart();
        liftup = false;
        switchon = false;
    }
    // 9.
    if (sideways) {
        if (switchon && d < traveldistance) {
            Move(Vector3::left(), false);
            Gears(Vector3::forward(), Vector3::forward());
        }
        if (d > 1 && !switchon) {
            Move(Vector3::right(), true);
            Gears(Vector3::back(), Vector3::back());
        }
    }
    // 10.
    if (down) {
        // This mode runs the other way round: with the switch off the lift goes down, with it on
        // it comes back up.
        if (!liftup && d < traveldistance) Move(Vector3::down(), false);
        if (liftup && d > 1) Move(Vector3::up(), true);
    }
    // 11.
    if (pingpong && switchon) {
        // reachedend is set near the start, so true means travel away from it; past traveldistance
        // it clears and the lift heads back.
        if (reachedend)
            Move(Vector3::left(), false);
        else
            Move(Vector3::right(), true);
    }
    // 12.
    if (d < 2) reachedend = true;
    if (d > traveldistance) reachedend = false;
    // 13.
    if (pingpong && switchon) {
        // Uses the direction just updated in step 12, so the gears can turn round one frame before
        // the lift.
        const Vector3 axis = reachedend ? Vector3::forward() : Vector3::back();
        Gears(axis, axis);
    }
    // 14.
    liftup = switchon;
    // 15.
    if (platform::TouchControls::GetButtonDown("Zap") && t < switchregister) {
        // One press flips the state once, and t is measured from this object to tuvo, not to the
        // hero.
        if (!switchon) {
            switchon = true;
            greenbutton->SetActive(true);
            redbutton->SetActive(false);
            powereffect->SetActive(true);
            powereffectreceiver->SetActive(true);
        } else {
            switchon = false;
            LampsOff();
        }
    }
}
