#include "creatures/wolfHit.h"

PLATFORM_REGISTER(wolfHit, platform::Behaviour, FIELDS(hitPlayer, player, killPlayer, killSheep, hitSheep),
                  PLACEHOLDER())
