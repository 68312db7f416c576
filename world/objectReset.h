#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

// The world reset of a physics prop that puzzles move: back to its start pose, at rest, with a
// constraint set chosen by its kind, in every frame of the respawn blackout. Boss boulders and ammo
// crates also come back at once when they stray too far; two kinds use a second pose once the hero has
// passed their latch.
class objectReset : public Behaviour {
public:
    float respawnDist = 100;
    bool seesaw = false;
    bool isBossBoulder = false;
    bool isAmmoCrate = false;
    bool isBossTwoBoulder = false;
    bool isLittleBox = false;
    bool isCrow = false;
    bool isStandard = false;
    bool ignoreConstraints = false;
    bool sheepDarkCave = false;
    bool ch0205Box = false;
    Ref<GameObject> secondPos;
    Ref<GameObject> myCheckPoint;
    Ref<GameObject> player;
    Vector3 startPos;
    Quaternion startRot;

    void OnStart() override;
    void OnUpdate() override;
    void ResetObject();

private:
    WorldReset reset_;
};
