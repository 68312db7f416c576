#pragma once
#include "platform/Prelude.h"

// Scenes may carry it beside the hanging weight; it does nothing.
class SchnitzleHit : public Behaviour {};
