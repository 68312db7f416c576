#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
class Collider;
struct Contact;
} // namespace platform

// A crate the hero pushes: his pushing collider in its trigger puts him in his push pose (and silences
// his footsteps); the push sound plays while he is in the "Push" state near it, and the crate thuds once
// on the floor after each push.
class PullObjects : public Behaviour {
public:
    Ref<platform::Animator> animator;
    Ref<GameObject> soundBox; // may be empty
    Ref<GameObject> pushBox;
    Ref<GameObject> particles;
    Ref<GameObject> tuvoelectricity;
    Ref<GameObject> player;
    bool canPush = false;
    bool canStopPush = false;
    bool canPlayDropSound = true;
    platform::EventInstance pushCrate;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
    void OnContactBegin(const platform::Contact& contact) override;
};
