#include "hero/pickupTuvo.h"

PLATFORM_REGISTER(pickupTuvo, platform::Behaviour,
                  FIELDS(grabbed, haveTuvo, grabdistance, forceDropTuvo, forcePickupTuvo, forceBagEmpty,
                         forceBagFull, disablePlayer, grabDamping, tuvoRot, canPlayTuvoPickup,
                         canPlayTuvoDrop, tuvo, tuvoPosHand, tuvoPos, tuvoHips, tuvoAnimator, animator,
                         bagFull, bagEmpty, pickuptheTuvo, mainCamera))
