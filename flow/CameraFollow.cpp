/*
 * Moves the camera through a helper transform that is placed at the target, pushed out by the
 * offset and swung around it, after which the camera eases toward the helper. Trigger callbacks
 * only set state: the collision flag shrinks or regrows the offset on later frames. The virtual
 * `turns()` switches off both looking and orbiting for a derived follower.
 */
#include "flow/CameraFollow.h"

#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

PLATFORM_REGISTER(CameraFollow, platform::Behaviour,
                  FIELDS(target, targetOffset, followSpeed, inputRotationSpeed, rotateDamping, waterFilter,
                         minDistance, followTarget, defTargetOffset, camColliding))

void CameraFollow::MakeFollowTarget() {
    followTarget = &GameObject::Create("Camera Target")->transform();
    if (!target) Debug::Error("'CameraFollow script' has no target assigned to it", &gameObject());
}

void CameraFollow::ShowWaterFilter(bool on) {
    if (!waterFilter) return;
    waterFilter->Need<platform::Renderer>().SetEnabled(on);
}

void CameraFollow::OnCreated() {
    MakeFollowTarget();
    ShowWaterFilter(false);
    // Kept as the upper limit, since targetOffset itself is rescaled every frame.
    defTargetOffset = targetOffset;
}

void CameraFollow::AdjustOffset() {
    // Scales per frame, not per second: the default offset, about 7.83 long, drops below 5 after
    // 45 frames.
    if (camColliding && targetOffset.magnitude() > minDistance) targetOffset *= 0.99f;
    if (!camColliding) targetOffset *= 1.01f;
    if (targetOffset.magnitude() > defTargetOffset.magnitude()) targetOffset = defTargetOffset;
}

void CameraFollow::OnUpdate() {
    AdjustOffset();
    if (!target) return;
    const float dt = Time::deltaTime();
    const Vector3 goal = target->position();
    if (turns()) {
        const Vector3 look = goal - transform().position();
        // Looking along nothing keeps the current rotation.
        if (look.magnitude() >= Vector3::kEpsilon)
            transform().SetRotation(Quaternion::Slerp(transform().rotation(), Quaternion::LookRotation(look),
                                                      rotateDamping * dt));
    }
    Transform& helper = *followTarget;
    helper.SetPosition(goal);
    // Uses the helper's own axes, which keep the turns of earlier frames, so the orbit angle
    // accumulates although the position is rebuilt each time.
    helper.Translate(targetOffset, Space::Self);
    if (turns())
        helper.RotateAround(goal, Vector3::up(),
                            platform::Input::GetAxis("CamHorizontal") * inputRotationSpeed * dt);
    transform().SetPosition(Vector3::Lerp(transform().position(), helper.position(), followSpeed * dt));
}

void CameraFollow::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("Water"))
        ShowWaterFilter(true);
    else if (!other.isTrigger)
        camColliding = true;
}

void CameraFollow::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("Water"))
        ShowWaterFilter(false);
    else if (!other.isTrigger)
        camColliding = false;
}
