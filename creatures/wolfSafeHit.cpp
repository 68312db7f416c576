#include "creatures/wolfSafeHit.h"

PLATFORM_REGISTER(wolfSafeHit, platform::Behaviour,
                  FIELDS(wolfGotHit, canHitFloor, canHitWolf, player, velY, hitobject), PLACEHOLDER())
