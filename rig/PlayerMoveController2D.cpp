/*
 * Runs twin-stick control of a character and its camera. OnCreated must come first: it finds the
 * camera, records its offset from the character and makes the sticks. OnStart then moves the right
 * stick across the screen and fixes the movement axes from the camera's yaw. OnUpdate reads both
 * sticks along those axes, writes the motor's directions and moves the camera toward the offset
 * plus a look-ahead. HandleCursorAlignment reads the facing left in the motor, while the two
 * static helpers map a screen point onto a plane without using this state.
 */
#include "rig/PlayerMoveController2D.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Cursor.h"
#include "platform/render/Screen.h"
#include "platform/ui/ScreenTexture.h"
#include "rig/Joystick.h"
#include "rig/MovementMotor.h"

PLATFORM_REGISTER(TwinStick::PlayerMoveController2D, platform::Behaviour,
                  FIELDS(motor, character, joystickPrefab, cameraSmoothing, cameraPreview, cursorPlaneHeight,
                         cursorFacingCamera, cursorSmallerWithDistance, mainCamera, mainCameraTransform,
                         cursorObject, joystickLeft, joystickRight, joystickRightGO, cameraVelocity,
                         initOffsetToPlayer, screenMovementSpace, screenMovementForward, screenMovementRight))

namespace TwinStick {

void PlayerMoveController2D::OnCreated() {
    MovementMotor& m = *motor;
    m.movementDirection = Vector3::zero();
    m.facingDirection = Vector3::zero();

    // By tag: at creation no camera is live yet, so none counts as the main one.
    GameObject& camObject = *Ref<GameObject>(GameObject::FindWithTag("MainCamera"));
    platform::Camera& cam = camObject.Need<platform::Camera>();
    mainCamera = &cam;
    mainCameraTransform = &cam.transform();
    if (!character) character = &transform();

    // Taken once, so the camera keeps the placement it had relative to the character at creation.
    initOffsetToPlayer = mainCameraTransform->position() - character->position();

    if (GameObject* prefab = joystickPrefab.get()) {
        GameObject* left = platform::Instantiate(*prefab);
        left->name = "Joystick Left";
        joystickLeft = left->GetComponent<Joystick>();
        GameObject* right = platform::Instantiate(*prefab);
        right->name = "Joystick Right";
        joystickRightGO = right;
        joystickRight = right->GetComponent<Joystick>();
    }

    const Transform& c = *character;
    playerMovementPlane = platform::Plane(c.up(), c.position() + c.up() * cursorPlaneHeight);
}

void PlayerMoveController2D::OnStart() {
    GameObject& rightGO = *joystickRightGO;
    platform::ScreenTexture& gui = rightGO.Need<platform::ScreenTexture>();
    // Mirrors the left margin to the right edge: on a 1000 pixel screen, x 20 and width 100 give
    // 880, which leaves 20 on the right.
    gui.pixelRect.x = static_cast<float>(platform::Screen::width()) - gui.pixelRect.x - gui.pixelRect.width;

    // Yaw alone is used, so a camera that looks down does not tilt the movement into the ground.
    // The axes are computed here once and do not follow a later turn of the camera.
    screenMovementSpace = Quaternion::Euler(0, mainCameraTransform->eulerAngles().y, 0);
    screenMovementForward = screenMovementSpace * Vector3::forward();
    screenMovementRight = screenMovementSpace * Vector3::right();
}

// A stick that was not made or has already gone is skipped.
void PlayerMoveController2D::SetSticksEnabled(bool on) {
    if (Joystick* j = joystickLeft.get()) j->SetEnabled(on);
    if (Joystick* j = joystickRight.get()) j->SetEnabled(on);
}

void PlayerMoveController2D::OnDisabled() {
    SetSticksEnabled(false);
}

void PlayerMoveController2D::OnEnabled() {
    SetSticksEnabled(true);
}

void PlayerMoveController2D::OnUpdate() {
    MovementMotor& m = *motor;
    const Joystick& left = *joystickLeft;
    const Joystick& right = *joystickRight;
    const Transform& c = *character;

    m.movementDirection = left.position.x * screenMovementRight + left.position.y * screenMovementForward;
    // Only lengths above 1 are cut: (1, 1) would move at 1.41 on the diagonal, while a half-tilted
    // stick keeps its 0.5.
    if (m.movementDirection.sqrMagnitude() > 1) m.movementDirection.Normalize();

    playerMovementPlane.normal = c.up();
    playerMovementPlane.distance = cursorPlaneHeight - c.position().y;

    // Left unnormalized, so the tilt also scales the look-ahead below: with a preview of 2, half a
    // tilt shifts the camera target by 1.
    m.facingDirection = right.position.x * screenMovementRight + right.position.y * screenMovementForward;

    Transform& cam = *mainCameraTransform;
    const Vector3 cameraTargetPosition =
        c.position() + initOffsetToPlayer + m.facingDirection * cameraPreview;
    // cameraVelocity carries the easing from frame to frame; clearing it between calls would make
    // the camera hesitate.
    cam.SetPosition(Vector3::SmoothDamp(cam.position(), cameraTargetPosition, cameraVelocity, cameraSmoothing,
                                        Mathf::Infinity, Time::deltaTime()));
}

void PlayerMoveController2D::HandleCursorAlignment(Vector3 cursorWorldPosition) {
    Transform* cursor = cursorObject.get();
    if (!cursor) return;
    const MovementMotor& m = *motor;
    const platform::Camera& cam = *mainCamera;
    const Transform& camTr = *mainCameraTransform;
    const Transform& c = *character;

    cursor->SetPosition(cursorWorldPosition);
    platform::Cursor::SetVisible(true);

    Quaternion cursorWorldRotation = cursor->rotation();
    // A zero vector has no direction to look along, so the cursor's present rotation stands in.
    if (m.facingDirection != Vector3::zero())
        cursorWorldRotation = Quaternion::LookRotation(m.facingDirection);

    Vector3 cursorScreenspaceDirection =
        platform::Input::mousePosition() -
        cam.WorldToScreenPoint(transform().position() + c.up() * cursorPlaneHeight);
    // Only the direction across the screen counts; the depth that WorldToScreenPoint puts in z
    // would tilt it.
    cursorScreenspaceDirection.z = 0;
    const Quaternion cursorBillboardRotation =
        camTr.rotation() * Quaternion::LookRotation(cursorScreenspaceDirection, Vector3(0, 0, -1));

    cursor->SetRotation(Quaternion::Slerp(cursorWorldRotation, cursorBillboardRotation, cursorFacingCamera));

    // Grows with depth to offset perspective: 10 units ahead of the camera gives 1, 20 gives 2. A
    // cursorSmallerWithDistance of 1 replaces it with a fixed 1.
    const float compensatedScale =
        0.1f * Vector3::Dot(cursorWorldPosition - camTr.position(), camTr.forward());
    // A facing length of 0.5 gives 0.7, 2.25 gives 0.85 and 4 gives 1.
    const float cursorScaleMultiplier =
        Mathf::Lerp(0.7f, 1.f, Mathf::InverseLerp(0.5f, 4.f, m.facingDirection.magnitude()));
    cursor->SetLocalScale(Vector3::one() * Mathf::Lerp(compensatedScale, 1.f, cursorSmallerWithDistance) *
                          cursorScaleMultiplier);

    const float dt = Time::deltaTime();
    // A held key moves its setting by 0.5 a second, so the full range takes 2 seconds; the clamps
    // keep both usable as blend shares.
    if (platform::Input::GetKey(platform::KeyCode::O)) cursorFacingCamera += dt * 0.5f;
    if (platform::Input::GetKey(platform::KeyCode::P)) cursorFacingCamera -= dt * 0.5f;
    cursorFacingCamera = Mathf::Clamp01(cursorFacingCamera);
    if (platform::Input::GetKey(platform::KeyCode::K)) cursorSmallerWithDistance += dt * 0.5f;
    if (platform::Input::GetKey(platform::KeyCode::L)) cursorSmallerWithDistance -= dt * 0.5f;
    cursorSmallerWithDistance = Mathf::Clamp01(cursorSmallerWithDistance);
}

std::optional<Vector3>
PlayerMoveController2D::ScreenPointToWorldPointOnPlane(Vector3 screenPoint, const platform::Plane& plane,
                                                       const platform::Camera& camera) {
    return PlaneRayIntersection(plane, camera.ScreenPointToRay(screenPoint));
}

std::optional<Vector3> PlayerMoveController2D::PlaneRayIntersection(const platform::Plane& plane,
                                                                    const Ray& ray) {
    float dist = 0;
    // A ray that misses the plane has no point on it (the distance reported then is meaningless).
    if (!plane.Raycast(ray, dist)) return std::nullopt;
    return ray.origin + ray.direction * dist;
}

} // namespace TwinStick
