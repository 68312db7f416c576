#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

// The totem platform: its zap switch moves it between its start and `goHere` (start - moveTo), the way
// `Up` or `Down` says; while its pressure plate is on it goes back to its start whatever the switch says.
// Each change of direction plays a rise or sink sound; the plate's rise sound plays once per life.
class totem : public Behaviour {
public:
    Ref<GameObject> mySwitch; // carries powerSwitchSimple
    Vector3 moveTo;
    Vector3 startPos;
    Vector3 goHere;
    bool Up = false;
    bool Down = false;
    float speed = 0;
    bool ignoreSwitch = false;
    Ref<GameObject> myPressurePad; // carries pressurePlateEngine
    bool canPlayGoUp = false;
    bool canPlayGoDown = false;
    bool canPlayLock = true;
    Ref<GameObject> player;

    void OnStart() override;
    void OnUpdate() override;

private:
    void Toward(const Vector3& target);
    void Play(const char* path);

    WorldReset reset_;
};
