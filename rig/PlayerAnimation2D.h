#pragma once
#include <string>
#include <vector>

#include "platform/Prelude.h"
#include "rig/MoveAnimation2D.h"

namespace platform {
class Animation;
class Rigidbody;
} // namespace platform

namespace TwinStick {

// Animates the rig's character from how its body actually moves: an idle clip weighted by speed, one
// movement clip chosen by direction and speed, and a turn clip when the standing lower body has to catch
// up with a body that has turned far.
class PlayerAnimation2D : public Behaviour {
public:
    Ref<platform::Rigidbody> rigid;
    float maxIdleSpeed = 0.5f;
    float minWalkSpeed = 2;
    std::string idle;
    std::string turn;
    std::string shootAdditive;
    std::vector<MoveAnimation2D> moveAnimations;
    Ref<Transform> tr;
    Vector3 lastPosition;
    Vector3 velocity;
    Vector3 localVelocity;
    float speed = 0;
    float angle = 0;
    float lowerBodyDeltaAngle = 0;
    float idleWeight = 0;
    Vector3 lowerBodyForwardTarget = Vector3::forward();
    Vector3 lowerBodyForward = Vector3::forward();
    // Index into moveAnimations of the chosen clip; -1 for none.
    int bestAnimation = -1;
    Ref<platform::Animation> animationComponent;

    static float HorizontalAngle(Vector3 direction);

    void OnCreated() override;
    void OnStep() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnStartFire() {}
    void OnStopFire() {}

private:
    // 1 at maxIdleSpeed and below, 0 at minWalkSpeed and above.
    float IdleShare() const;
};

} // namespace TwinStick
