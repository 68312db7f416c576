#include "mobile/PulsateEffect.h"

PLATFORM_REGISTER(Zorvik::PulsateEffect, platform::Behaviour,
                  FIELDS(tr, scaleDelta, interval, _originScale, _fromScale, _toScale, _ticks, _rate,
                         _changeCoeff),
                  METHODS(start, stop))

namespace Zorvik {

void PulsateEffect::OnCreated() {
    _originScale = tr->localScale();
    _fromScale = _originScale * (1.f - scaleDelta);
    _toScale = _originScale * (1.f + scaleDelta);
    // A zero or negative interval from the scene would divide by zero: such a highlight stays still.
    _rate = interval > 0.f ? 0.5f / interval : 0.f;
    if (interval <= 0.f) Debug::Error("PulsateEffect: interval must be above 0", &gameObject());
    SetEnabled(false);
}

void PulsateEffect::start() {
    _ticks = 0.f;
    _changeCoeff = 1.f;
    SetEnabled(true);
}

void PulsateEffect::stop() {
    tr->SetLocalScale(_originScale);
    SetEnabled(false);
}

void PulsateEffect::OnUpdate() {
    _ticks += Time::deltaTime() * _rate * _changeCoeff;
    tr->SetLocalScale(Vector3::Lerp(_fromScale, _toScale, Mathf::Clamp01(_ticks)));
    if (_ticks >= 1.f)
        _changeCoeff = -1.f;
    else if (_ticks <= 0.f)
        _changeCoeff = 1.f;
}

} // namespace Zorvik
