#include "hero/levitateStopper.h"

PLATFORM_REGISTER(levitateStopper, platform::Behaviour, FIELDS(canlevitate), PLACEHOLDER())
