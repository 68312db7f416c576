#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
struct Contact;
}

// The loose gear of the bridge's train, a rolling body that the hero pushes along the floor. Within 2.3 of
// its slot it stops reacting to physics and slides in by itself; within 0.1 it is in place. A death before
// the bridge is down puts it back loose at its start.
class pushGear : public Behaviour {
public:
    Ref<GameObject> pushgearEnd; // marks the slot
    bool inPlace = false;
    Vector3 startPos;
    Ref<GameObject> player;
    Ref<platform::Animator> playeranimator; // the hero's, with the bool "Push"
    Ref<GameObject> myBridge;
    bool canPlaySlotIn = true;
    bool canPlayPush = true;
    bool canPlayStop = true;
    platform::EventInstance rollGear;
    platform::EventInstance stopGear;
    platform::EventInstance slotInGear;

    void OnStart() override;
    void OnUpdate() override;
    void OnContactHold(const platform::Contact& contact) override;
    void OnContactEnd(const platform::Contact& contact) override;

private:
    void Solid(bool solid);
    WorldReset reset_;
};
