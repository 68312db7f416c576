#include "hero/Entity.h"

PLATFORM_REGISTER(Entity, platform::Behaviour, FIELDS(ragdoll, player, isCreated, instPos, crowGrab),
                  PLACEHOLDER())
