#pragma once
#include "platform/Prelude.h"
#include "platform/physics/Contact.h"

// A ground-contact flag on a collider object; it writes `PlayerMove.overrideGround`, which nothing reads.
class floorCollider : public Behaviour {
public:
    Ref<GameObject> player;

    void OnStart() override;
    void OnContactBegin(const platform::Contact& contact) override;
    void OnContactHold(const platform::Contact& contact) override;
    void OnContactEnd(const platform::Contact& contact) override;

private:
    void Set(bool on);
};
