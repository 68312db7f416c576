#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
struct Contact;
}

// The last boulder of the first boss's arena: it creeps toward -z by one physics step's length each frame
// (unless `finalBoulder`), and its first crash on the floor in each life is heard.
class keepMoving : public Behaviour {
public:
    bool canPlayCrash = false;
    bool finalBoulder = false;
    Ref<GameObject> player;

    void OnStart() override;
    void OnUpdate() override;
    void OnContactBegin(const platform::Contact& contact) override;

private:
    WorldReset reset_;
};
