#pragma once
#include "platform/Prelude.h"

// A marker component without fields or behaviour; scenes may carry it on the dog.
class Tuvo_Definitions : public Behaviour {};
