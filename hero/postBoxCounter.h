#pragma once
#include "platform/Prelude.h"

// Counts of letter boxes, on "EventSystem": raised by each box on its first opening; nothing else.
class postBoxCounter : public Behaviour {
public:
    int postboxesOpened = 0;
    int savedPostBoxes = 0;
};
