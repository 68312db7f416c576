#include "hero/GunControl.h"

PLATFORM_REGISTER(GunControl, platform::Behaviour,
                  FIELDS(canshoot, triggerPressed, disablePointers, overrideNoOneCanSee, faceMouse, useMouse,
                         liftPosDist, player, grabBox, liftPos, centerObject, shootTrail, lookTarget, cube,
                         bulletMain, animator, laser),
                  METHODS(pressTrigger), PLACEHOLDER())
