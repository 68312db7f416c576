#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

// Keeps one crow at its own pose: it makes it from one of the scene's crow templates at its first frame
// and makes a fresh one in every frame of the respawn blackout, so each life starts with a new crow.
class instantiateCrow : public Behaviour {
public:
    Ref<GameObject> assetcrow;
    Ref<GameObject> assetcrowGeneral;
    Ref<GameObject> assetcrowGeneralPecking;
    Ref<GameObject> crow; // the crow made last
    bool crowInstantiated = false;
    bool generalCrow = false;
    bool generalCrowPecking = false;
    Ref<GameObject> player;
    Ref<GameObject> theClones;

    void OnStart() override;
    void OnUpdate() override;
    Routine InstantiateCrow();

private:
    WorldReset reset_;
};
