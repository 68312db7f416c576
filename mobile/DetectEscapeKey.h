#pragma once
#include "platform/Prelude.h"

namespace Zorvik {

// The phone's back-key watcher that opens the confirm-return dialog. For now it only holds its fields
// and takes the switch the title and the pause menu throw; watching "Cancel" is grown by a later change.
class DetectEscapeKey : public Behaviour {
public:
    Ref<GameObject> promptObj;
    bool _canDetect = true;

    void toggle(bool turnOn);
};

} // namespace Zorvik
