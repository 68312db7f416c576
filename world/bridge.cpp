/*
 * Each frame measures the deck's distance to both markers, publishes its state for the gears, then
 * moves it one step if the plate is down and the gear in place. The markers are read once in
 * OnStart, so moving their objects later changes nothing. The distances are taken before the move,
 * so the flags and the arrival test see the deck where the last frame left it.
 */
#include "world/bridge.h"

#include "platform/audio/AudioSystem.h"
#include "world/pressurePlateEngine.h"
#include "world/pushGear.h"

PLATFORM_REGISTER(bridge, platform::Behaviour,
                  FIELDS(closed, myButton, theDoor, doorDown, missingGear, doorSpeed, bridgeInPlace, movingUp,
                         movingDown, ismoving, myGearOne, myGearTwo, myGearThree, doorStartPos, doorEndPos,
                         canPlayBridgeSound, canPlayBridgeStopSound, player))

void bridge::OnStart() {
    doorStartPos = theDoor->transform().position();
    doorEndPos = doorDown->transform().position();
    player = GameObject::Find("Player");
}

void bridge::OnUpdate() {
    auto& audio = platform::AudioSystem::Get();
    const Vector3 here = transform().position();
    Transform& deck = theDoor->transform();
    const float e = Vector3::Distance(deck.position(), doorEndPos);
    const float s = Vector3::Distance(deck.position(), doorStartPos);
    auto pressed = [this] { return myButton->Need<pressurePlateEngine>().ison; };

    // 1. The world reset re-arms the one-shots only: a lowered bridge stays.
    if (reset_.noOneCanSee()) canPlayBridgeSound = canPlayBridgeStopSound = true;
    // 2.
    closed = e < 0.2f;
    // Judged by position alone, and it can overlap with closed: at e = 0.15 both are true.
    ismoving = e >= 0.1f && s >= 0.1f;
    // 3.
    if (e > 0.1f && pressed() && missingGear->Need<pushGear>().inPlace) {
        // One movement sound per re-arming; releasing and pressing the plate again midway does not
        // replay it.
        if (canPlayBridgeSound) {
            canPlayBridgeSound = false;
            audio.PlayOneShot("event:/Environment/ENV_Bridge_Movement", here);
        }
        movingUp = false;
        movingDown = true;
        // MoveTowards stops at the marker, so a long frame cannot overshoot. At speed 2 and a 0.02
        // s frame the step is 0.04.
        deck.SetPosition(Vector3::MoveTowards(deck.position(), doorEndPos, doorSpeed * Time::deltaTime()));
        const Vector3 turn(0, 0, 100 * Time::deltaTime());
        for (const Ref<GameObject>& gear : {myGearOne, myGearTwo, myGearThree})
            gear->transform().Rotate(turn, Space::Self);
    }
    // 4.
    if (pressed() && e < 0.2f && canPlayBridgeStopSound) {
        canPlayBridgeStopSound = false;
        bridgeInPlace = true;
        audio.PlayOneShot("event:/Environment/ENV_Bridge_Movement_Stop", here);
    }
}
