#pragma once
#include <string>
#include <vector>

#include "platform/Prelude.h"
#include "platform/ui/PointerReceiver.h"

namespace platform {
class Camera;
class Image;
class RectTransform;
} // namespace platform
class GrabPickups;

// Axes along which a stick's knob may move; the stick tests the bit of weight 1 (horizontal) and 2
// (vertical).
enum class ControlMovementDirection : int { Horizontal = 1, Vertical = 2, Both = 3 };

// An on-screen stick built from the pointer events of its UI element: it writes two named axes of the
// on-screen controls layer, the vertical one negated (up reads negative). The aiming stick (`RA`) also
// drives the levitation grab: a release with nothing levitated shoots or lifts, two quick taps while
// something is levitated drop it.
class SimpleJoystick : public Behaviour, public platform::PointerReceiver {
public:
    Ref<platform::Camera> CurrentEventCamera;
    float MovementRange = 50;
    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";
    float yAxisCoeff = 1;
    bool HideOnRelease = false;
    bool MoveBase = true;
    bool SnapsToFinger = true;
    ControlMovementDirection JoystickMoveAxis = ControlMovementDirection::Both;
    Ref<platform::Image> JoystickBase;
    Ref<platform::Image> Stick;
    bool raw = false;
    bool RA = false;
    float deadZone = 0.2f;
    std::vector<Ref<platform::RectTransform>> overlayedBtns;

    Ref<GameObject> grabBox;
    Ref<GrabPickups> grabPickups;
    bool _overlapped = false;
    Vector2 _initialStickPosition;
    Vector2 _initialBasePosition;
    Vector2 _intermediateStickPosition;
    Ref<platform::RectTransform> _stickTransform;
    Ref<platform::RectTransform> _baseTransform;
    float _oneOverMovementRange = 0;
    // Handles of the two axes in the controls layer; 0 while not registered.
    int HorizintalAxis = 0;
    int VerticalAxis = 0;
    float _downTimer = 0;
    float _releaseTime = 0.25f;
    int _pressNum = 0;
    float upTimer = 0;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPointerDown(const platform::PointerEvent& eventData) override;
    void OnDrag(const platform::PointerEvent& eventData) override;
    void OnPointerUp(const platform::PointerEvent& eventData) override;

    // A scene taking control away: back to rest with both axes 0; the grab is left alone.
    void releaseStick();
    void Hide(bool isHidden);
    // Whether the screen point lies on an active overlaid button.
    bool checkOverlay(Vector2 position) const;

private:
    void UseEventCamera(const platform::PointerEvent& eventData);
    void ReturnToRest();
    void SetAxes(float horizontal, float vertical);
    bool setUp_ = false; // a scene without "grabBox" leaves the stick without set-up: it ignores touches
};
