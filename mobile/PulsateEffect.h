#pragma once
#include "platform/Prelude.h"

namespace Zorvik {

// A tutorial's pulsating highlight. For now it only holds its fields; the pulse is grown by a later
// change.
class PulsateEffect : public Behaviour {
public:
    Ref<Transform> tr;
    float scaleDelta = 0.1f;
    float interval = 0.2f;

    void start() {}
    void stop() {}
};

} // namespace Zorvik
