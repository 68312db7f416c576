/*
 * Drives a gate toward its end marker while the plate is pressed and back while it is not, in one
 * of three styles chosen by isBridge and isHorizontal. OnUpdate measures both distances, settles
 * arrivals and their sounds, then lets the style move the gate. The sound flags work in turn:
 * arriving at one marker re-arms the sound for leaving it, and canslam limits the arrival sound to
 * one per trip. OnStart must have stored the markers and created both sounds first.
 */
#include "world/door.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "world/pressurePlateEngine.h"
#include "world/pushGear.h"

PLATFORM_REGISTER(door, platform::Behaviour,
                  FIELDS(DoorMoving, myButton, theDoor, theWeight, doorDown, missingGear, doorSpeed, isBridge,
                         isHorizontal, upDoor, downDoor, canslam, canPlayOpenGate, canPlayCloseGate, movingUp,
                         movingDown, ismoving, doorStartPos, doorEndPos, doorOpen))

void door::OnStart() {
    // Both positions are fixed here; moving the marker object later does not shift the gate's
    // range.
    doorStartPos = theDoor->transform().position();
    doorEndPos = doorDown->transform().position();
    auto& audio = platform::AudioSystem::Get();
    FdoorUp = audio.CreateInstance("event:/Environment/ENV_Gate_Going_Up", this);
    FdoorDown = audio.CreateInstance("event:/Environment/ENV_Gate_Going_Down", this);
}

// Read anew at each test: the plate may change between them.
bool door::pressed() const {
    return myButton->Need<pressurePlateEngine>().ison;
}

// Moves the weight by the same step as the gate but without a limit of its own; it relies on being
// called only in frames in which the gate is told to move.
void door::Weight(const Vector3& direction) {
    theWeight->transform().Translate(direction * (doorSpeed * Time::deltaTime()), Space::World);
}

// Bridge style slides along x, never past the marker it slides toward: a long frame would otherwise step
// over the 0.1 window and carry the gate on without end.
void door::Slide(float dx) {
    Transform& t = theDoor->transform();
    const float x = t.position().x;
    // Assumes the end marker lies at the smaller x. With the gate at 5, the end at 4.97 and a step
    // of 0.04, it moves only 0.03; at or beyond the marker the limit is 0. Only x changes while
    // OnUpdate measures full distances, so y and z must already match the markers for an arrival
    // to register.
    const float limit = dx < 0 ? std::max(0.f, x - doorEndPos.x) : std::max(0.f, doorStartPos.x - x);
    const float step = std::min(std::abs(dx), limit);
    t.Translate(Vector3(dx < 0 ? -step : step, 0, 0), Space::World);
}

void door::OnUpdate() {
    constexpr auto fade = platform::StopMode::AllowFadeOut;
    auto& audio = platform::AudioSystem::Get();
    const Vector3 here = transform().position();
    Transform& gate = theDoor->transform();
    // Both distances before the gate moves this frame.
    const float e = Vector3::Distance(gate.position(), doorEndPos);
    const float s = Vector3::Distance(gate.position(), doorStartPos);
    const float step = doorSpeed * Time::deltaTime();

    // 1.
    FdoorUp.Set3DPosition(here);
    FdoorDown.Set3DPosition(here);
    // 2.
    ismoving = !(e < 0.1f || s < 0.1f);
    // 3.
    if (s < 0.05f && !pressed()) {
        // Back at the start with the plate up, neither travelling sound may go on, whether or not
        // an arrival sound was due.
        FdoorUp.Stop(fade);
        FdoorDown.Stop(fade);
    }
    // 4. At the end with the plate pressed.
    if (e < 0.2f && pressed()) {
        DoorMoving->Need<platform::AudioSource>().Stop();
        doorOpen = true;
        if (canslam) {
            // Spent on arrival and set again by step 6 only when the gate is more than 1 unit from
            // both markers, so small moves near a marker do not replay the sound.
            canslam = false;
            audio.PlayOneShot("event:/Environment/ENV_Gate_Down_Stop", here);
            FdoorUp.Stop(fade);
            FdoorDown.Stop(fade);
            // Arms the sound for the way back; a gate turned round before reaching the end does
            // not gain a new one.
            canPlayCloseGate = true;
        }
    }
    // 5. At the start; with canslam set from the outset this plays in the gate's first frame.
    if (s < 0.3f) {
        // Unlike the end, this does not ask about the plate, so a gate just setting off still
        // counts as not open until it is 0.3 away.
        DoorMoving->Need<platform::AudioSource>().Stop();
        doorOpen = false;
        if (canslam) {
            canslam = false;
            audio.PlayOneShot("event:/Environment/ENV_Gate_Up_Stop", here);
            FdoorUp.Stop(fade);
            FdoorDown.Stop(fade);
            // Set before the styles run, so a plate pressed in this same frame can start the
            // opening sound below, after the stops above.
            canPlayOpenGate = true;
        }
    }
    // 6.
    if (e > 1 && s > 1) canslam = true;

    if (!isBridge && !isHorizontal) { // 7. Plain style.
        if (e > 0.1f && pressed()) {
            movingUp = false;
            movingDown = true;
            // MoveTowards lands on the marker at most, so this style needs no limit like the one
            // in Slide.
            gate.SetPosition(Vector3::MoveTowards(gate.position(), doorEndPos, step));
            // The weight goes against an upDoor and the opposite way for a downDoor; the return
            // below mirrors both.
            if (upDoor) Weight(Vector3::down());
            if (downDoor) Weight(Vector3::up());
            if (canPlayOpenGate) {
                FdoorUp.Start();
                canPlayOpenGate = false;
            }
        }
        // Waits until the gate is more than 0.2 from the end, so the first few frames of the
        // return are silent: at 0.04 a frame, about five. The other styles start this sound with
        // their first step back.
        if (e > 0.2f && s > 0.1f && !pressed() && canPlayCloseGate) {
            canPlayCloseGate = false;
            FdoorDown.Start();
        }
        if (s > 0.1f && !pressed()) {
            movingUp = true;
            movingDown = false;
            gate.SetPosition(Vector3::MoveTowards(gate.position(), doorStartPos, step));
            if (upDoor) Weight(Vector3::up());
            if (downDoor) Weight(Vector3::down());
        }
    }

    // missingGear is looked up only for a bridge, so other styles can leave it unassigned. Until
    // the gear is in place the gate stays put, whatever the plate does.
    if (isBridge && missingGear->Need<pushGear>().inPlace) { // 8. Bridge style.
        if (e > 0.1f && pressed()) {
            movingDown = true;
            movingUp = false;
            // Negative x leads to the end marker, positive x back to the start.
            Slide(-step);
            if (canPlayOpenGate) {
                canPlayOpenGate = false;
                FdoorUp.Start();
            }
        }
        if (s > 0.1f && !pressed()) {
            movingUp = true;
            movingDown = false;
            Slide(step);
            if (canPlayCloseGate) {
                canPlayCloseGate = false;
                FdoorDown.Start();
            }
        }
    }

    // Moves straight between the markers like the plain style, but carries no weight.
    if (isHorizontal) { // 9. Horizontal style.
        if (e > 0.1f && pressed()) {
            movingDown = true;
            movingUp = false;
            gate.SetPosition(Vector3::MoveTowards(gate.position(), doorEndPos, step));
            if (canPlayOpenGate) {
                canPlayOpenGate = false;
                FdoorUp.Start();
            }
        }
        if (s > 0.1f && !pressed()) {
            movingUp = true;
            movingDown = false;
            gate.SetPosition(Vector3::MoveTowards(gate.position(), doorStartPos, step));
            if (canPlayCloseGate) {
                canPlayCloseGate = false;
                FdoorDown.Start();
            }
        }
    }
}
