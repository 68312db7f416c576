#pragma once
#include "platform/Prelude.h"

// An empty component that scenes may carry.
class myShit : public Behaviour {};
