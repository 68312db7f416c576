#pragma once
#include "platform/Prelude.h"

// An empty marker component kept on some trigger volumes.
class triggerTest : public Behaviour {};
