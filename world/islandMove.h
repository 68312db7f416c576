#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

// The rising island "ISLAND": while both island plates are pressed it rises (a kinematic move of 8.8 x
// the physics step a frame) with the camera shaking, up to 125 from its start; released plates stop it
// where it is. It switches on the camera zone "CamControls 35" and never off again. Back at its start
// in the world reset.
class islandMove : public Behaviour {
public:
    Ref<GameObject> buttonOne; // carries pressurePlateIsland
    Vector3 startPos;
    Ref<GameObject> player;
    Ref<GameObject> camShake;
    bool isMoving = false;
    Ref<GameObject> camControl;
    bool end = false;
    bool canPlayMoveSound = true;
    bool canPlayStopSound = false;
    platform::EventInstance islandStart;
    platform::EventInstance islandStop;

    void OnStart() override;
    void OnUpdate() override;

private:
    void Stop();

    WorldReset reset_;
};

// A gear on the island, turning while the island rises: about its own right axis (the main gear) or its
// own forward axis.
class islandGearRotate : public Behaviour {
public:
    float speed = 10; // degrees per second
    Ref<GameObject> island;
    bool isMainGear = false;

    void OnStart() override;
    void OnUpdate() override;
};
