/*
 * Swings a transform's scale between two bounds around its original size. OnCreated derives the
 * bounds and the rate and leaves the component disabled; start enables it, OnUpdate moves a phase
 * back and forth between the bounds, and stop restores the original scale.
 */
#include "mobile/PulsateEffect.h"

#include <cmath>

PLATFORM_REGISTER(Zorvik::PulsateEffect, platform::Behaviour,
                  FIELDS(tr, scaleDelta, interval, _originScale, _fromScale, _toScale, _ticks, _rate,
                         _changeCoeff),
                  METHODS(start, stop))

namespace Zorvik {

void PulsateEffect::OnCreated() {
    _originScale = tr->localScale();
    _fromScale = _originScale * (1.f - scaleDelta);
    _toScale = _originScale * (1.f + scaleDelta);
    // A zero, negative or undefined interval from the scene would divide by zero: such a highlight stays
    // still, at its own scale.
    const bool usable = interval > 0.f && std::isfinite(interval);
    // Half the reciprocal: an interval of 0.2 gives 2.5 per second, so one sweep from smallest to
    // largest takes 0.4 s, twice the interval.
    _rate = usable ? 0.5f / interval : 0.f;
    if (!usable) Debug::Error("PulsateEffect: interval must be above 0", &gameObject());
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
    if (_rate == 0.f) return;
    _ticks += Time::deltaTime() * _rate * _changeCoeff;
    tr->SetLocalScale(Vector3::Lerp(_fromScale, _toScale, Mathf::Clamp01(_ticks)));
    if (_ticks >= 1.f)
        _changeCoeff = -1.f;
    else if (_ticks <= 0.f)
        _changeCoeff = 1.f;
}

} // namespace Zorvik
