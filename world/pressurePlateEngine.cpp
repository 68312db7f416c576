#include "world/pressurePlateEngine.h"

PLATFORM_REGISTER(pressurePlateEngine, platform::Behaviour,
                  FIELDS(ison, GearMoving, cancloseBridge, StepOnButton, StepOffButton, canPlayStep, mainGear,
                         plate, plateDown, myDoor, gearSpeed, plateStartPos, plateEndPos, myBridge,
                         bridgeButton, pushGear, flipButton, flipperOne, flipperTwo, fOneSP, fOneEP,
                         fOneDetect, player, rotateUp, rotateDown, dropTuvo, canUseExtraObj, extraObj,
                         extraObjDistance, extracanPutOn, pipeButton, rockIsOn, pushableIsOn, tuvoIsOn,
                         schnitzelIsOn, pickupIsOn, ballUnfreezerIsOn, playerIsOn, isBridgeHouse,
                         canPlayBridgeHouseGearOff, canPlayBridgeHouseGearOn, isFlapButton, canPlayFlapsOpen,
                         canPlayFlapsClose, canPlayFlapsThud, flipOpener, flipCloser, canPlayStepOn,
                         canPlayStepOff, bossOneButton, hitobjectName),
                  PLACEHOLDER())
