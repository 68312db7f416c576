#include "flow/SmoothCameraFollow.h"

#include "hero/PlayerMove.h"

PLATFORM_REGISTER(SmoothCameraFollow, platform::Behaviour,
                  FIELDS(target, followdistance, damping, zoomspeed, direction, cameraPosition,
                         wantedPosition, meetsister, IntroScene, movetime, currentLerpTime, endScene, player,
                         centerBtn, isBoss, steadymove, MoverCorvel, tuvoDamping, bossDamping))

void SmoothCameraFollow::OnCreated() {
    damping = 0.1f;
    target = GameObject::Find("camPos");
    // A scene that starts in boss framing keeps its own offset.
    if (!isBoss) followdistance = Vector3(0, -5, 280);
}

void SmoothCameraFollow::OnStart() {
    player = GameObject::Find("Player");
    reset_.Find();
    SnapToTarget();
}

void SmoothCameraFollow::SnapToTarget() {
    const Vector3 t = target->transform().position();
    transform().SetPosition(Vector3(t.x, t.y, transform().position().z));
}

void SmoothCameraFollow::OnUpdate() {
    // The jump keeps the depth, so the player never sees the camera travel back to the checkpoint.
    if (reset_.noOneCanSee()) SnapToTarget();
    const Vector3 targetPos = target->transform().position();
    wantedPosition = targetPos - followdistance;
    transform().SetPosition(
        Vector3::Lerp(transform().position(), wantedPosition, damping * Time::deltaTime()));
    if (isBoss) {
        // Used from the next frame on.
        const Vector3 centre = centerBtn->position();
        damping = bossDamping;
        const float d = Vector3::Distance(centre, targetPos);
        followdistance = Vector3((centre.x - targetPos.x) * -0.95f, -20, d * 1.5f + 360);
    }
}
