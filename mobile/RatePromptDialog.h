#pragma once
#include <vector>

#include "platform/Prelude.h"
#include "platform/ui/EventBinding.h"

namespace Zorvik {

class DetectEscapeKey;

// The dialog that asks the player to rate the app. For now it only holds its fields; showing it and its
// three buttons are grown by a later change.
class RatePromptDialog : public Behaviour {
public:
    Ref<DetectEscapeKey> detector;
    std::vector<platform::EventBinding> OnClosed;

    void show() {}
};

} // namespace Zorvik
