#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
}

// The little house by the bridge, entered and left through its door with the on-screen door button behind
// a quick fade: one black plane for going in, one for going out. At the black point it swaps the interior
// and the outer shell, moves the hero, hides a dog left outside and tells the dog controller whether the
// dog is indoors. The respawn blackout always takes the hero out, without moving him.
class bridgeHouse : public Behaviour {
public:
    Ref<GameObject> blackout;  // fades for going in
    Ref<GameObject> blackout2; // ... for going out
    bool fadeit = false;
    bool fadeit2 = false;
    Ref<GameObject> houseContents;
    Ref<GameObject> houseOutside;
    bool entered = false;
    Ref<GameObject> player;
    Ref<GameObject> playerInsidePos;
    Ref<GameObject> playerOutsidePos;
    Ref<GameObject> tuvoMesh;
    bool tuvoisInside = false; // the dog was carried in
    Ref<GameObject> tuvo;
    Ref<GameObject> floorMesh;
    Ref<GameObject> floorBGMesh;
    bool resetPlayer = false; // this frame belongs to the respawn blackout
    Ref<GameObject> outSideCam;
    Ref<GameObject> doorBtnObj;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;

private:
    float Fade(GameObject& plane, bool toBlack);
    void Floors(bool on);
    WorldReset reset_;
};
