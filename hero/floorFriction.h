#pragma once
#include "platform/Prelude.h"

// Uses the still floor collider only while the hero stands on the ground without input, the moving one
// otherwise.
class floorFriction : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<GameObject> floorCollider;
    Ref<GameObject> floorColliderMoving;
    float h = 0;

    void OnStart() override;
    void OnUpdate() override;
};
