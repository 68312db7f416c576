#pragma once
#include "platform/Prelude.h"

// An empty marker kept on some spike objects.
class deathBySpike : public Behaviour {};
