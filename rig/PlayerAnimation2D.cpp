/*
 * Turns the measured motion of the body into clip weights and a lower-body heading. OnCreated
 * takes the transform and sets up the layers that the other callbacks rely on. OnStep derives
 * velocity, speed and angle from the change in position, OnUpdate uses them to weight idle and
 * choose a movement clip, and OnLateUpdate compares the playing clips with the real motion to turn
 * the lower body. The headings left by OnLateUpdate decide in a later OnUpdate whether the turn
 * clip starts.
 */
#include "rig/PlayerAnimation2D.h"

#include "platform/anim/Animation.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(TwinStick::PlayerAnimation2D, platform::Behaviour,
                  FIELDS(rigid, maxIdleSpeed, minWalkSpeed, idle, turn, shootAdditive, moveAnimations, tr,
                         lastPosition, velocity, localVelocity, speed, angle, lowerBodyDeltaAngle, idleWeight,
                         lowerBodyForwardTarget, lowerBodyForward, bestAnimation, animationComponent),
                  METHODS(OnStartFire, OnStopFire))

namespace TwinStick {

namespace {
// A weight written by hand holds: the clip player otherwise eases each state toward its target weight.
void SetWeight(platform::AnimationState& s, float weight) {
    s.weight = weight;
    s.targetWeight = weight;
    s.fadeRate = 0;
}
} // namespace

// Height is dropped first so that a clip is measured the way the body is: (3, 5, 4) becomes (3, 0,
// 4), with speed 5 and an angle of about 37 degrees.
void MoveAnimation2D::Init() {
    velocity.y = 0;
    speed = velocity.magnitude();
    angle = PlayerAnimation2D::HorizontalAngle(velocity);
}

// Degrees from +z toward +x, so (0, 0, 1) gives 0 and (1, 0, 0) gives 90; y has no part in it.
float PlayerAnimation2D::HorizontalAngle(Vector3 direction) {
    return Mathf::Atan2(direction.x, direction.z) * 57.29578f;
}

float PlayerAnimation2D::IdleShare() const {
    return Mathf::Clamp01(Mathf::InverseLerp(minWalkSpeed, maxIdleSpeed, speed));
}

void PlayerAnimation2D::OnCreated() {
    tr = &rigid->transform();
    // Without a starting point the first step would take the distance from the field's old value
    // for movement.
    lastPosition = tr->position();

    platform::Animation& anim = *animationComponent;
    for (MoveAnimation2D& move : moveAnimations) {
        move.Init();
        if (platform::AnimationState* s = anim.State(move.clip)) {
            s->layer = 1;
            s->enabled = true;
        }
    }
    anim.SyncLayer(1);
    if (platform::AnimationState* s = anim.State(idle)) {
        s->layer = 2;
        s->enabled = true;
    }
    if (platform::AnimationState* s = anim.State(turn)) s->layer = 3;
    if (platform::AnimationState* s = anim.State(shootAdditive)) {
        s->layer = 4;
        SetWeight(*s, 1);
        s->speed = 0.6f;
        s->blendMode = platform::AnimationBlend::Additive;
    }
}

void PlayerAnimation2D::OnStep() {
    const Transform& t = *tr;
    const float step = Time::deltaTime();
    // A step of no length keeps the last velocity instead of dividing by zero.
    if (step > 0) velocity = (t.position() - lastPosition) / step;
    localVelocity = t.InverseTransformDirection(velocity);
    localVelocity.y = 0;
    speed = localVelocity.magnitude();
    angle = HorizontalAngle(localVelocity);
    lastPosition = t.position();
}

void PlayerAnimation2D::OnUpdate() {
    platform::Animation& anim = *animationComponent;
    idleWeight = Mathf::Lerp(idleWeight, IdleShare(), Time::deltaTime() * 10);
    if (platform::AnimationState* s = anim.State(idle)) SetWeight(*s, idleWeight);

    // Without movement clips there is nothing to choose.
    if (speed > 0 && !moveAnimations.empty()) {
        float smallestScore = Mathf::Infinity;
        int best = -1;
        for (int i = 0; i < static_cast<int>(moveAnimations.size()); ++i) {
            const MoveAnimation2D& move = moveAnimations[static_cast<size_t>(i)];
            // Degrees and speed units are simply summed: at angle 170 and speed 4, a clip at -170
            // and 5 scores 20 + 1 = 21.
            float score = Mathf::Abs(Mathf::DeltaAngle(angle, move.angle)) + Mathf::Abs(speed - move.speed);
            // The current clip gets a tenth off, so a rival has to score below 18.9 to replace one
            // at 21; this stops flicker between near equals.
            if (i == bestAnimation) score *= 0.9f;
            if (best < 0 || score < smallestScore) {
                smallestScore = score;
                best = i;
            }
        }
        bestAnimation = best;
        anim.CrossFade(moveAnimations[static_cast<size_t>(best)].clip);
    } else {
        bestAnimation = -1;
    }

    if (lowerBodyForward != lowerBodyForwardTarget && idleWeight >= 0.9f) anim.CrossFade(turn, 0.05f);
}

void PlayerAnimation2D::OnLateUpdate() {
    const Transform& t = *tr;
    const float dt = Time::deltaTime();
    if (IdleShare() >= 1) {
        lowerBodyForward =
            Vector3::RotateTowards(lowerBodyForward, lowerBodyForwardTarget, 520 * Mathf::Deg2Rad * dt, 1);
        lowerBodyDeltaAngle =
            Mathf::DeltaAngle(HorizontalAngle(t.forward()), HorizontalAngle(lowerBodyForward));
        // The lower body stays put up to 80 degrees of twist; past that the target jumps to the
        // body's forward and later frames turn toward it at 520 degrees a second, 10.4 in a 0.02 s
        // frame.
        if (Mathf::Abs(lowerBodyDeltaAngle) > 80) lowerBodyForwardTarget = t.forward();
        return;
    }
    platform::Animation& anim = *animationComponent;
    Vector3 animatedLocalVelocity;
    for (const MoveAnimation2D& move : moveAnimations) {
        const platform::AnimationState* s = anim.State(move.clip);
        if (!s || s->weight == 0) continue;
        // A clip still fading out against the motion would cancel part of the sum.
        if (Vector3::Dot(move.velocity, localVelocity) <= 0) continue;
        animatedLocalVelocity = animatedLocalVelocity + move.velocity * s->weight;
    }
    const float lowerBodyDeltaAngleTarget =
        Mathf::DeltaAngle(HorizontalAngle(t.rotation() * animatedLocalVelocity), HorizontalAngle(velocity));
    lowerBodyDeltaAngle = Mathf::LerpAngle(lowerBodyDeltaAngle, lowerBodyDeltaAngleTarget, dt * 10);
    lowerBodyForwardTarget = t.forward();
    lowerBodyForward = Quaternion::AngleAxis(lowerBodyDeltaAngle, Vector3::up()) * lowerBodyForwardTarget;
}

} // namespace TwinStick
