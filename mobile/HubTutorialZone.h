#pragma once
#include "mobile/TutorialZone.h"

namespace Zorvik {

class MsgDispatcher;

// The pull and shoot-levitated zones, alike but for their hub slot and key: entering shows the first
// prompt and waits on the hub; the gun levitating something swaps it for the second prompt (its
// highlight starts a frame later); "Trigger" or "Grab" held completes the zone in either step. They
// deactivate themselves when first enabled: a scene that wants one activates it again later.
class HubTutorialZone : public TutorialZone {
public:
    Ref<MsgDispatcher> events;
    Ref<GameObject> promptGroup2;
    Ref<PulsateEffect> pulsate2;
    bool _pulsatePending = false;

    void OnCreated() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnUpdate() override;
    void OnRemoved() override;

protected:
    virtual int slot() const = 0;
    virtual const char* key() const = 0;

private:
    void onLevitated(GameObject* levitated, GameObject* unused);
};

} // namespace Zorvik
