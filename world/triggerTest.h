#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

namespace platform {
class Collider;
struct Contact;
} // namespace platform

// An empty marker component kept on some trigger volumes.
class triggerTest : public Behaviour {};
