#pragma once
#include "platform/Prelude.h"

// An empty component that scenes may carry.
class footstepsCorvel : public Behaviour {};
