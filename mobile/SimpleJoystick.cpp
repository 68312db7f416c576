/*
 * Turns pointer events into two axis values and, on the stick marked RA, into grab actions. A
 * press places the stick, drags measure the knob's offset from a centre and write the axes, and a
 * release returns everything to rest before it acts on the grab. A press that begins on an
 * overlaid button sets _overlapped, which makes the following drags and the release leave stick
 * and grab alone. The axes are registered only while the component is enabled.
 */
#include "mobile/SimpleJoystick.h"

#include "hero/GrabPickups.h"
#include "platform/input/TouchControls.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

PLATFORM_REGISTER(SimpleJoystick, platform::Behaviour,
                  FIELDS(CurrentEventCamera, MovementRange, HorizontalAxisName, VerticalAxisName, yAxisCoeff,
                         HideOnRelease, MoveBase, SnapsToFinger, JoystickMoveAxis, JoystickBase, Stick, raw,
                         RA, deadZone, overlayedBtns, grabBox, grabPickups, _overlapped,
                         _initialStickPosition, _initialBasePosition, _intermediateStickPosition,
                         _stickTransform, _baseTransform, _oneOverMovementRange, _downTimer, _releaseTime,
                         _pressNum, upTimer),
                  METHODS(releaseStick))

using platform::PointerEvent;
using platform::RectTransform;
using platform::TouchControls;

namespace {
bool Has(ControlMovementDirection axes, int bit) {
    return (static_cast<int>(axes) & bit) != 0;
}
} // namespace

void SimpleJoystick::OnCreated() {
    grabBox = GameObject::Find("grabBox");
    if (!grabBox) {
        Debug::Error("SimpleJoystick found no \"grabBox\"; the stick ignores touches", &gameObject());
        return;
    }
    grabPickups = grabBox->GetComponent<GrabPickups>();

    _stickTransform = Stick->gameObject().Need<RectTransform>();
    _baseTransform = JoystickBase->gameObject().Need<RectTransform>();
    _initialStickPosition = _stickTransform->anchoredPosition;
    _initialBasePosition = _baseTransform->anchoredPosition;
    // The centre from which deflection is measured; it can move away from the resting place during
    // a touch.
    _intermediateStickPosition = _initialStickPosition;
    _stickTransform->anchoredPosition = _initialStickPosition;
    _baseTransform->anchoredPosition = _initialBasePosition;

    // A range of 0 would divide by zero: such a stick reads 0.
    _oneOverMovementRange = MovementRange != 0 ? 1 / MovementRange : 0;
    setUp_ = true;
    if (HideOnRelease) Hide(true);
}

void SimpleJoystick::OnEnabled() {
    HorizintalAxis = TouchControls::RegisterAxis(HorizontalAxisName, this);
    VerticalAxis = TouchControls::RegisterAxis(VerticalAxisName, this);
}

void SimpleJoystick::OnDisabled() {
    TouchControls::UnregisterAxis(HorizintalAxis);
    TouchControls::UnregisterAxis(VerticalAxis);
    HorizintalAxis = VerticalAxis = 0;
}

void SimpleJoystick::Hide(bool isHidden) {
    JoystickBase->gameObject().SetActive(!isHidden);
    Stick->gameObject().SetActive(!isHidden);
}

bool SimpleJoystick::checkOverlay(Vector2 position) const {
    int count = 0;
    for (const auto& button : overlayedBtns) {
        RectTransform* rect = button.get();
        // A button hidden with its group is not there to press, so it blocks nothing.
        if (rect && rect->ContainsScreenPoint(position, nullptr) && rect->gameObject().activeInHierarchy())
            ++count;
    }
    return count > 0;
}

void SimpleJoystick::UseEventCamera(const PointerEvent& eventData) {
    // An event without a camera keeps the one used last.
    if (eventData.pressCamera) CurrentEventCamera = eventData.pressCamera;
}

void SimpleJoystick::OnPointerDown(const PointerEvent& eventData) {
    if (!setUp_) return;
    if (checkOverlay(eventData.position) || _overlapped) {
        _overlapped = true;
        return;
    }
    // Snapping puts the centre under the finger, so the press itself deflects nothing. Otherwise
    // it counts as a drag from the resting centre and can write the axes at once.
    if (SnapsToFinger) {
        UseEventCamera(eventData);
        _baseTransform->PlaceAtScreenPoint(eventData.position, CurrentEventCamera.get());
        _stickTransform->PlaceAtScreenPoint(eventData.position, CurrentEventCamera.get());
        _intermediateStickPosition = _stickTransform->anchoredPosition;
        // A first tap expires when the next press comes more than _releaseTime, 0.25 s by default,
        // after its release.
        if (_pressNum >= 1 && Time::time() - upTimer > _releaseTime) _pressNum = 0;
    } else {
        OnDrag(eventData);
    }
    if (HideOnRelease) Hide(false);
}

void SimpleJoystick::OnDrag(const PointerEvent& eventData) {
    if (!setUp_ || _overlapped) return;
    // Hold time is added per drag event, and only while something is grabbed. RA is tested first,
    // so other sticks never touch grabPickups here.
    if (RA && grabPickups->getGrabbing()) _downTimer += Time::deltaTime();
    if (_pressNum >= 1 && _downTimer > _releaseTime) _pressNum = 0;

    UseEventCamera(eventData);
    _stickTransform->PlaceAtScreenPoint(eventData.position, CurrentEventCamera.get());
    Vector2 p = _stickTransform->anchoredPosition;
    // On a locked axis the knob goes back to the centre, which makes its deflection 0.
    if (!Has(JoystickMoveAxis, 1)) p.x = _intermediateStickPosition.x;
    if (!Has(JoystickMoveAxis, 2)) p.y = _intermediateStickPosition.y;
    _stickTransform->anchoredPosition = p;

    Vector2 d = p - _intermediateStickPosition;
    d.y = d.y * yAxisCoeff;
    const float m = d.magnitude();
    if (m > MovementRange) {
        // Normalising gives zero for a vector too short to have a direction, so no range can make NaN.
        const Vector2 n = d.normalized();
        // Past the range, either base and centre follow by the excess or the knob stops at the
        // rim. With range 50 and a pull of 80, the centre moves 30 towards the finger.
        if (MoveBase && SnapsToFinger) {
            const Vector2 follow = n * (m - MovementRange);
            _baseTransform->anchoredPosition = _baseTransform->anchoredPosition + follow;
            _intermediateStickPosition = _intermediateStickPosition + follow;
        } else {
            _stickTransform->anchoredPosition = _intermediateStickPosition + n * MovementRange;
        }
    }

    // The offset is still unshortened here, hence the clamp: (48, 64) at range 50 gives 0.96 and
    // 1.28, and the second is cut to 1.
    const float h = Mathf::Clamp(d.x * _oneOverMovementRange, -1.f, 1.f);
    const float v = Mathf::Clamp(d.y * _oneOverMovementRange, -1.f, 1.f);
    // The dead zone is tested per axis without rescaling: with 0.2, a deflection of 0.19 writes 0
    // and 0.21 writes 0.21. Raw mode turns anything past the zone into a full 1 or -1.
    if (!raw) {
        SetAxes(Mathf::Abs(h) > deadZone ? h : 0.f, Mathf::Abs(v) > deadZone ? -v : 0.f);
    } else {
        SetAxes(h > deadZone    ? 1.f
                : h < -deadZone ? -1.f
                                : 0.f,
                v > deadZone    ? -1.f
                : v < -deadZone ? 1.f
                                : 0.f);
    }
}

void SimpleJoystick::OnPointerUp(const PointerEvent& eventData) {
    (void)eventData;
    if (!setUp_) return;
    if (_overlapped) {
        _overlapped = false;
        return;
    }
    // Both axes are already 0 when the grab calls below run.
    ReturnToRest();
    if (RA) {
        GrabPickups& grab = *grabPickups;
        if (!grab.getGrabbing()) {
            // A drop the game forced while this stick was held: this release only clears its mark.
            if (grab.getForced())
                grab.resetForced();
            else
                grab.pressGrab();
        }
        // Asked again instead of using else: if pressGrab() makes getGrabbing() true at once, this
        // same release already counts as the first tap.
        if (grab.getGrabbing()) {
            // Only short holds count as taps, and the second one drops the object. The timer is
            // cleared after either kind, so each hold is measured afresh.
            if (_downTimer < _releaseTime) {
                _pressNum += 1;
                if (_pressNum == 2) {
                    grab.turnOffGrab(false);
                    _pressNum = 0;
                }
            }
            _downTimer = 0;
        }
    }
    // Starts the window in which a second tap must follow.
    if (_pressNum >= 1) upTimer = Time::time();
}

// Unlike OnPointerUp, leaves the tap count and both timers as they are.
void SimpleJoystick::releaseStick() {
    if (!setUp_) return;
    if (_overlapped) {
        _overlapped = false;
        return;
    }
    ReturnToRest();
}

void SimpleJoystick::ReturnToRest() {
    _baseTransform->anchoredPosition = _initialBasePosition;
    _stickTransform->anchoredPosition = _initialStickPosition;
    // The centre may have followed the finger, so it must be reset along with the images, or the
    // next drag without snapping would be measured from the wrong point.
    _intermediateStickPosition = _initialStickPosition;
    SetAxes(0, 0);
    if (HideOnRelease) Hide(true);
}

void SimpleJoystick::SetAxes(float horizontal, float vertical) {
    TouchControls::SetAxis(HorizintalAxis, horizontal);
    TouchControls::SetAxis(VerticalAxis, vertical);
}
