#pragma once
#include <optional>

#include "platform/Prelude.h"

namespace platform {
class Camera;
}

namespace TwinStick {

class Joystick;
class MovementMotor;

// Makes the two on-screen sticks (move; turn and aim) from one template, turns their values into the
// motor's directions in the camera-yaw movement space, and eases the main camera after the character
// with a look-ahead along the facing.
class PlayerMoveController2D : public Behaviour {
public:
    Ref<MovementMotor> motor;
    Ref<Transform> character;
    Ref<GameObject> joystickPrefab;
    float cameraSmoothing = 0.01f;
    float cameraPreview = 2;
    float cursorPlaneHeight = 0;
    float cursorFacingCamera = 0;
    float cursorSmallerWithDistance = 0;
    Ref<platform::Camera> mainCamera;
    Ref<Transform> mainCameraTransform;
    Ref<Transform> cursorObject;
    Ref<Joystick> joystickLeft;
    Ref<Joystick> joystickRight;
    Ref<GameObject> joystickRightGO;
    Vector3 cameraVelocity;
    Vector3 initOffsetToPlayer;
    platform::Plane playerMovementPlane;
    Quaternion screenMovementSpace;
    Vector3 screenMovementForward;
    Vector3 screenMovementRight;

    void OnCreated() override;
    void OnStart() override;
    void OnDisabled() override;
    void OnEnabled() override;
    void OnUpdate() override;
    // Places, turns and scales the cursor object at a world point.
    void HandleCursorAlignment(Vector3 cursorWorldPosition);

    // Where the camera's ray through a screen point meets the plane; nothing when it misses it.
    static std::optional<Vector3> ScreenPointToWorldPointOnPlane(Vector3 screenPoint,
                                                                 const platform::Plane& plane,
                                                                 const platform::Camera& camera);
    static std::optional<Vector3> PlaneRayIntersection(const platform::Plane& plane, const Ray& ray);

private:
    void SetSticksEnabled(bool on);
};

} // namespace TwinStick
