#include "mobile/PulsateEffect.h"

PLATFORM_REGISTER(Zorvik::PulsateEffect, platform::Behaviour, FIELDS(tr, scaleDelta, interval),
                  METHODS(start, stop), PLACEHOLDER())
