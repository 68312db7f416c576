#pragma once
#include "platform/Prelude.h"

// Scenes may carry it; it does nothing.
class secondLoc : public Behaviour {};
