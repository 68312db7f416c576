#pragma once
#include "platform/Prelude.h"

// The weight plate. A placeholder: fields only; no behaviour yet, so it is never pressed.
class pressurePlateEngine : public Behaviour {
public:
    bool ison = false;
    Ref<GameObject> GearMoving;
    bool cancloseBridge = false;
    Ref<GameObject> StepOnButton;
    Ref<GameObject> StepOffButton;
    bool canPlayStep = true;
    Ref<GameObject> mainGear;
    Ref<GameObject> plate;
    Ref<GameObject> plateDown;
    Ref<GameObject> myDoor;
    float gearSpeed = 90;
    Vector3 plateStartPos;
    Vector3 plateEndPos;
    Ref<GameObject> myBridge;
    bool bridgeButton = false;
    Ref<GameObject> pushGear;
    bool flipButton = false;
    Ref<GameObject> flipperOne;
    Ref<GameObject> flipperTwo;
    Ref<Transform> fOneSP;
    Ref<Transform> fOneEP;
    Ref<Transform> fOneDetect;
    Ref<GameObject> player;
    bool rotateUp = false;
    bool rotateDown = false;
    bool dropTuvo = false;
    bool canUseExtraObj = false;
    Ref<GameObject> extraObj;
    float extraObjDistance = 0;
    bool extracanPutOn = false;
    bool pipeButton = false;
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
};
