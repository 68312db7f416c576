#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
struct Contact;
}

// One plate of the pair on the floating island: pressed by the hero or the dog, riding on the island, and
// reporting `bothOn` while it and its partner are pressed together. The pair's main plate plays the
// island's moving and stop sounds.
class pressurePlateIsland : public Behaviour {
public:
    Ref<GameObject> ButtonOnSound; // each carries a sound source
    Ref<GameObject> ButtonOffSound;
    Ref<GameObject> IslandMovingSound;
    Ref<GameObject> IslandStopSound;
    bool mainButton = false;
    bool cansteponButton = true;
    bool canplayMovingIsland = true;
    bool canplayStopSound = false;
    Ref<GameObject> plate;
    Ref<GameObject> plateUp;
    Ref<GameObject> plateDown;
    bool ison = false;
    bool bothOn = false;
    Ref<Transform> buttonPos; // the point on the island that the plate follows
    Ref<GameObject> partner;
    bool dropTuvo = false;
    Ref<GameObject> player;
    bool playerIsOn = false;
    bool _tuvoIsOn = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnContactBegin(const platform::Contact& contact) override;
    void OnContactHold(const platform::Contact& contact) override;
    void OnContactEnd(const platform::Contact& contact) override;

private:
    WorldReset reset_;
};
