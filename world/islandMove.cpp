/*
 * Raises the island while both plates are on and keeps the sounds, the camera shake and isMoving
 * in step with it; the gears follow isMoving. Two flags order the sounds: starting to move arms
 * the stop sound, Stop() disarms it, and a released plate arms the start sound again.
 */
#include "world/islandMove.h"

#include "platform/physics/Rigidbody.h"
#include "world/pressurePlateIsland.h"

PLATFORM_REGISTER(islandMove, platform::Behaviour,
                  FIELDS(buttonOne, startPos, player, camShake, isMoving, camControl, end, canPlayMoveSound,
                         canPlayStopSound))
PLATFORM_REGISTER(islandGearRotate, platform::Behaviour, FIELDS(speed, island, isMainGear))

void islandMove::OnStart() {
    // 1.
    player = GameObject::Find("Player");
    auto& audio = platform::AudioSystem::Get();
    islandStart = audio.CreateInstance("event:/Environment/OBJ_Moving_Mountain_Start_Loop", this);
    islandStop = audio.CreateInstance("event:/Environment/OBJ_Moving_Mountain_Stop", this);
    startPos = transform().position();
    camControl = GameObject::Find("CamControls 35");
    if (camControl) camControl->SetActive(false);
    reset_.Find();
}

void islandMove::Stop() {
    // Disarmed here so that neither caller plays the stop sound twice for one start.
    canPlayStopSound = false;
    islandStart.Stop(platform::StopMode::AllowFadeOut);
    islandStop.Start();
}

void islandMove::OnUpdate() {
    // 2.
    const Vector3 here = transform().position();
    islandStart.Set3DPosition(here);
    islandStop.Set3DPosition(here);
    // 3.
    const float d = Vector3::Distance(here, startPos);
    end = d > 124.9f;
    const bool bothOn = buttonOne->Need<pressurePlateIsland>().bothOn;
    // 4.
    if (!bothOn) {
        canPlayMoveSound = true;
        if (canPlayStopSound) Stop();
    }
    // 5.
    if (d > 124 && canPlayStopSound) Stop();
    // 6.
    if (d < 125 && bothOn) {
        auto& body = gameObject().Need<platform::Rigidbody>();
        // With a 0.02 s physics step this adds 8.8 x 0.02 = 0.176 units, so the last move can end
        // slightly past 125.
        body.MovePosition(body.position() + Vector3::up() * 8.8f * Time::fixedDeltaTime());
        camShake->SetActive(true);
        isMoving = true;
        camControl->SetActive(true);
        if (canPlayMoveSound) {
            // Holding the plates doesn't restart the loop. It gives way to the stop sound past
            // 124, a little before the rise ends at 125.
            canPlayMoveSound = false;
            canPlayStopSound = true;
            islandStart.Start();
            islandStop.Stop(platform::StopMode::AllowFadeOut);
        }
    } else {
        camShake->SetActive(false);
        isMoving = false;
    }
    // 7.
    if (reset_.noOneCanSee()) transform().SetPosition(startPos);
}

void islandGearRotate::OnStart() {
    island = GameObject::Find("ISLAND");
}

void islandGearRotate::OnUpdate() {
    // Reading isMoving instead of the plates also halts the gears at the top, where the plates may
    // still be on.
    if (!island->Need<islandMove>().isMoving) return;
    transform().Rotate(isMainGear ? Vector3::right() : Vector3::forward(), speed * Time::deltaTime(),
                       Space::Self);
}
