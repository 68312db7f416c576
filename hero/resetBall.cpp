/*
 * Puts the ball back from the pose saved in OnCreated, in every frame the fader reports isblack
 * and while it touches "rockresetter". The fader object must exist; without a "rockresetter" only
 * the touch reset is off.
 */
#include "hero/resetBall.h"

#include "hero/screenfaderInOut.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(resetBall, platform::Behaviour,
                  FIELDS(usegravity, iskinematic, defPos, defRot, fader, rockresetter))

void resetBall::OnCreated() {
    // The position is local but the rotation is world, so each must be restored through its
    // matching setter.
    defPos = transform().localPosition();
    defRot = transform().rotation();
    fader = GameObject::Find("screenfadeInOut");
    rockresetter = GameObject::Find("rockresetter");
}

void resetBall::OnUpdate() {
    if (!fader->Need<screenfaderInOut>().isblack) return;
    transform().SetLocalPosition(defPos);
    transform().SetRotation(defRot);
    auto& body = gameObject().Need<platform::Rigidbody>();
    body.useGravity = usegravity;
    body.isKinematic = iskinematic;
    body.interpolation = 1;
    body.constraints = platform::Freeze::PositionX;
}

// Unlike the fader's reset, this leaves interpolation and constraints as they are.
void resetBall::OnTriggerHold(platform::Collider& other) {
    if (!rockresetter || &other.gameObject() != rockresetter.get()) return;
    transform().SetLocalPosition(defPos);
    transform().SetRotation(defRot);
    auto& body = gameObject().Need<platform::Rigidbody>();
    body.useGravity = usegravity;
    body.isKinematic = iskinematic;
}
