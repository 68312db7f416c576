#pragma once
#include "platform/Prelude.h"

namespace Zorvik {

// A tutorial's pulsating highlight: while on, the scale of `tr` swings between (1 - scaleDelta) and
// (1 + scaleDelta) times its scale at creation, one way in 2 x `interval`; stopping puts it back exactly.
class PulsateEffect : public Behaviour {
public:
    Ref<Transform> tr;
    float scaleDelta = 0.1f;
    float interval = 0.2f;
    Vector3 _originScale, _fromScale, _toScale;
    float _ticks = 0.f;
    float _rate = 0.f;
    float _changeCoeff = 1.f;

    void OnCreated() override;
    void OnUpdate() override;
    void start();
    void stop();
};

} // namespace Zorvik
