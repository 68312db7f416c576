#include "hero/tuvoGrab.h"

PLATFORM_REGISTER(tuvoGrab, platform::Behaviour,
                  FIELDS(tuvo, tuvoPos, tuvoPosHand, pickupTuvo, grabdistance, grabSpeed, JumpOutDistance,
                         JumpOutDownSpeed, timer, grabbed, tuvoisgrabbed, isInBag, jumpOut, goingDown,
                         jumped_out, grabbedInit, init_dist, grabDamping))
