#pragma once
#include <vector>

#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
struct Contact;
}

// The weight plate. Whatever rests on its solid collider (the hero, the dog, a crate, a levitated pickup,
// a hanging weight, a rolling ball) presses it: `ison` goes up, the plate mesh sinks and a gear turns. Scene
// flags choose the set-up, which may combine: a plate driving a gate, a flipper swinging two flaps, the
// bridge with its gear train, the plate inside the bridge house. The plate goes up again on a weight's exit,
// the drop button, the hero walking away, the dog being taken into the bag, the proximity rule or the
// world reset; whatever still rests on it presses it again in the next physics step.
class pressurePlateEngine : public Behaviour {
public:
    bool ison = false;
    Ref<GameObject> GearMoving; // carries a sound source: the bridge set-up's gear loop
    bool cancloseBridge = false;
    Ref<GameObject> StepOnButton; // carry sound sources: press and release clicks
    Ref<GameObject> StepOffButton;
    bool canPlayStep = true;
    Ref<GameObject> mainGear;
    Ref<GameObject> plate;     // the mesh that sinks
    Ref<GameObject> plateDown; // marks the sunk position
    Ref<GameObject> myDoor;
    float gearSpeed = 90; // degrees per second
    Vector3 plateStartPos;
    Vector3 plateEndPos;
    Ref<GameObject> myBridge;
    bool bridgeButton = false;
    Ref<GameObject> pushGear;
    bool flipButton = false;
    Ref<GameObject> flipperOne;
    Ref<GameObject> flipperTwo;
    Ref<Transform> fOneSP; // the first flap's start and end markers, and a point moving with it
    Ref<Transform> fOneEP;
    Ref<Transform> fOneDetect;
    Ref<GameObject> player;
    bool rotateUp = false;   // the flaps swing toward their pressed pose
    bool rotateDown = false; // ... or back toward their released pose
    bool dropTuvo = false;   // the drop button is held and released the plate
    bool canUseExtraObj = false;
    Ref<GameObject> extraObj;
    float extraObjDistance = 0;
    bool extracanPutOn = false; // the proximity rule is live: nothing rests on the plate
    bool pipeButton = false;
    // Presence of each weight kind. A ball's presence lasts while a ball that touched the plate has
    // neither left it nor gone from the scene.
    bool rockIsOn = false;
    bool pushableIsOn = false;
    bool tuvoIsOn = false;
    bool schnitzelIsOn = false;
    bool pickupIsOn = false;
    bool ballUnfreezerIsOn = false;
    bool playerIsOn = false;
    bool isBridgeHouse = false;
    bool canPlayBridgeHouseGearOff = false;
    bool canPlayBridgeHouseGearOn = true;
    bool isFlapButton = false;
    bool canPlayFlapsOpen = true;
    bool canPlayFlapsClose = false;
    bool canPlayFlapsThud = false;
    bool flipOpener = false;
    bool flipCloser = false;
    bool canPlayStepOn = false;
    bool canPlayStepOff = false;
    bool bossOneButton = false;
    std::string hitobjectName;
    platform::EventInstance tinyGearSpin;
    platform::EventInstance tinyGearStop;
    platform::EventInstance pressurePadOff;
    platform::EventInstance pressurePadOn;

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnContactBegin(const platform::Contact& contact) override;
    void OnContactHold(const platform::Contact& contact) override;
    void OnContactEnd(const platform::Contact& contact) override;

private:
    void Turn(const Vector3& axis);
    void Flippers();
    void BallLeft();
    void ForgetGoneBalls();

    WorldReset reset_;
    std::vector<Ref<GameObject>> balls_; // balls touching the plate, in order of arrival
};
