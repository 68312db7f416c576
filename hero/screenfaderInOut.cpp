#include "hero/screenfaderInOut.h"

#include "hero/Health.h"

PLATFORM_REGISTER(screenfaderInOut, platform::Behaviour,
                  FIELDS(fadeSpeed, fadeSpeedend, player, tuvo, health, isblack, killPlayer, sceneStarting))
