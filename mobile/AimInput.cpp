/*
 * Turns finger drags into aim axis values. Each update first clears the axes left by a finished
 * touch, then copies the platform's touches into per-finger records, then acts on each active
 * record by its phase. A drag writes the aim, and a lift writes it once more together with the
 * shot.
 */
#include "mobile/AimInput.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/RectTransform.h"

PLATFORM_REGISTER(Zorvik::AimInput, platform::Behaviour,
                  FIELDS(ignoredRegion, axisXName, axisYName, axisShootName, maxTouches, _normalizeFactor,
                         _clearAiming))

using platform::Input;
using platform::TouchControls;
using platform::TouchPhase;

namespace Zorvik {

// A negative size becomes 0, an empty set whose Holds() refuses each id. `capacity` is declared
// first, so it is ready to size the vectors.
TouchInputSet::TouchInputSet(int size)
    : capacity(std::max(0, size)), active(static_cast<size_t>(capacity), false),
      ignored(static_cast<size_t>(capacity), false), states(static_cast<size_t>(capacity)) {}

void AimInput::OnStart() {
    // A rectangle without width would divide by zero: such a pad aims 0.
    const float width = gameObject().Need<platform::RectTransform>().LocalRect().width;
    _normalizeFactor = width > 0 ? 1 / width : 0;
    _inputSet = TouchInputSet(maxTouches);
}

void AimInput::OnUpdate() {
    // Runs before this update's touches are handled, so a lift's aim and shot stay readable until
    // the next update.
    if (_clearAiming) {
        _clearAiming = false;
        TouchControls::SetAimAxis(axisShootName, 0);
        TouchControls::SetAimAxis(axisXName, 0);
        TouchControls::SetAimAxis(axisYName, 0);
    }
    Poll();
    for (int i = 0; i < _inputSet.capacity; ++i) {
        const auto at = static_cast<size_t>(i);
        if (!_inputSet.active[at]) continue;
        TouchInputState& state = _inputSet.states[at];
        switch (static_cast<TouchPhase>(state.phase)) {
        case TouchPhase::Began:
            state.flags = TouchFlags::Regular;
            // Poll() measured this touch's offset from the record's old position, perhaps an
            // earlier touch's, so it is not added to the sum.
            state.accumulatedOffset = Vector2();
            // Decided once, at touch-down: a finger that slides out of the region later is still
            // ignored until it lifts.
            _inputSet.ignored[at] =
                ignoredRegion && ignoredRegion->ContainsScreenPoint(state.position, nullptr);
            if (_inputSet.ignored[at]) state.flags = TouchFlags::ButtonTouch;
            break;
        case TouchPhase::Moved:
            if (!_inputSet.ignored[at]) {
                state.accumulatedOffset = state.accumulatedOffset + state.offset;
                WriteAiming(state);
            }
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
            if (!_inputSet.ignored[at]) {
                WriteAiming(state);
                TouchControls::SetAimAxis(axisShootName, -1);
                _clearAiming = true;
            }
            _inputSet.active[at] = false;
            _inputSet.ignored[at] = false;
            break;
        case TouchPhase::Cancelled:
            _inputSet.active[at] = false;
            _inputSet.ignored[at] = false;
            // A cancelled drag clears the aim without shooting; a touch from the ignored region
            // wrote none.
            _clearAiming = state.flags != TouchFlags::ButtonTouch;
            break;
        }
    }
}

// Finger ids index the records: an id outside them (negative, or from a fourth finger) is not ours.
void AimInput::Poll() {
    for (const platform::Touch& touch : Input::touches()) {
        if (!_inputSet.Holds(touch.fingerId)) continue;
        const auto at = static_cast<size_t>(touch.fingerId);
        _inputSet.active.at(at) = true;
        TouchInputState& state = _inputSet.states.at(at);
        state.phase = static_cast<int>(touch.phase);
        // The phase is stored before this check, so an ignored finger's lift still frees its
        // record.
        if (_inputSet.ignored.at(at)) continue;
        state.prevPos = state.position;
        state.position = touch.position;
        state.offset = state.position - state.prevPos;
    }
}

// Both axes are divided by the pad's width, so equal drags count equally. At width 200 the factor
// is 0.005: an accumulated offset of (50, -300) gives 0.25 across and 1.5, clamped to 1, for the
// negated y.
void AimInput::WriteAiming(const TouchInputState& state) const {
    TouchControls::SetAimAxis(axisXName,
                              Mathf::Clamp(state.accumulatedOffset.x * _normalizeFactor, -1.f, 1.f));
    TouchControls::SetAimAxis(axisYName,
                              Mathf::Clamp(-state.accumulatedOffset.y * _normalizeFactor, -1.f, 1.f));
}

} // namespace Zorvik
