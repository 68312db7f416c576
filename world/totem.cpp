/*
 * Each frame the plate is consulted first and the switch second; the outcome picks startPos or
 * goHere, and the platform eases toward it. Moving one way arms the sound of the other way, so a
 * sound plays on the first frame after a turn and not on the frames that follow. Both arm flags
 * default to false, which keeps the first movement silent.
 */
#include "world/totem.h"

#include "platform/audio/AudioSystem.h"
#include "world/powerSwitchSimple.h"
#include "world/pressurePlateEngine.h"

PLATFORM_REGISTER(totem, platform::Behaviour,
                  FIELDS(mySwitch, moveTo, startPos, goHere, Up, Down, speed, ignoreSwitch, myPressurePad,
                         canPlayGoUp, canPlayGoDown, canPlayLock, player))

namespace {
constexpr const char* kRise = "event:/Environment/OBJ_Platform_Rise";
constexpr const char* kSink = "event:/Environment/OBJ_Platform_Sink";
} // namespace

void totem::OnStart() {
    startPos = transform().position();
    // The offset is subtracted: a start y of 10 with a moveTo y of 4 puts goHere at 6, below the
    // start.
    goHere = startPos - moveTo;
    player = GameObject::Find("Player");
    reset_.Find();
}

void totem::Toward(const Vector3& target) {
    // Covers a share of the remaining distance, so the motion slows near the target: speed 2 with
    // a 0.02 s frame moves 4% of the gap.
    transform().SetPosition(Vector3::Lerp(transform().position(), target, speed * Time::deltaTime()));
}

void totem::Play(const char* path) {
    platform::AudioSystem::Get().PlayOneShot(path, transform().position());
}

void totem::OnUpdate() {
    // 1.
    if (reset_.noOneCanSee()) canPlayLock = true;
    // 2.
    ignoreSwitch = myPressurePad->Need<pressurePlateEngine>().ison;
    if (ignoreSwitch) {
        if (canPlayLock) {
            canPlayLock = false;
            Play(kRise);
        }
        Toward(startPos);
        // Returning here leaves the direction flags untouched, so if the switch still says the
        // same when the plate is released, the platform resumes that way without a sound.
        return;
    }
    const bool on = mySwitch->Need<powerSwitchSimple>().isOn;
    // Up and Down are mirror images: with the switch on, Up heads for goHere and Down for
    // startPos; with it off they swap.
    if (on) {
        // 3.
        if (Up) {
            canPlayGoUp = true;
            if (canPlayGoDown) {
                canPlayGoDown = false;
                Play(kSink);
            }
            Toward(goHere);
        }
        if (Down) {
            canPlayGoDown = true;
            if (canPlayGoUp) {
                canPlayGoUp = false;
                Play(kRise);
            }
            Toward(startPos);
        }
    } else {
        // 4.
        if (Up) {
            canPlayGoDown = true;
            if (canPlayGoUp) {
                canPlayGoUp = false;
                Play(kRise);
            }
            Toward(startPos);
        }
        if (Down) {
            canPlayGoUp = true;
            if (canPlayGoDown) {
                canPlayGoDown = false;
                Play(kSink);
            }
            Toward(goHere);
        }
    }
}
