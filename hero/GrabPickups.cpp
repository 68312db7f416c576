#include "hero/GrabPickups.h"

#include "platform/input/TouchControls.h"

PLATFORM_REGISTER(GrabPickups, platform::Behaviour,
                  FIELDS(liftpos, centerObject, liftCenter, Weapon, Target, LevitLayerMask, energy, animator,
                         theCursor, shooter, shootgraphic1, shootgraphic2, tuvoelectricity, switcheffect,
                         TuvoBtn, ZapBtn, GrabBtn, TriggerBtn, TargetSlow, CursorTraversalTime, CursorSpeed,
                         speedAdjustment, canZap, grabPressed, canshoot, shootEnergy, isRaycastLifting,
                         grabbing, _forcedOff, pickupObj, targetObj, isBigBox, isLifting, useMouse,
                         switchOnCursor, canPlayLevSound, canPlayEndLevSound, canPlayTargetSound),
                  METHODS(pressGrab, resetForced, switchButtons), PLACEHOLDER())

void GrabPickups::pressGrab() {
    if (!grabPressed) grabPressed = true;
}

void GrabPickups::turnOffGrab(bool forced) {
    grabbing = false;
    grabPressed = false;
    _forcedOff = forced && (platform::TouchControls::GetAxisRaw("RA_Horizontal") != 0 ||
                            platform::TouchControls::GetAxisRaw("RA_Vertical") != 0);
}
