#include "hero/reset.h"

#include "creatures/sheepShenanigans.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(reset, platform::Behaviour,
                  FIELDS(box, bird, wolf, safe, sheep, defaultobject, usegravity, iskinematic, defPos, defRot,
                         player, rockresetter),
                  ROUTINES(FreezeBox, FreezeObjects, FreezeSheep, FreezeBirds, FreezeSafe))

void reset::OnCreated() {
    defPos = transform().position();
    defRot = transform().rotation();
    local_.Capture(transform(), Space::Self);
    player = GameObject::Find("Player");
    rockresetter = GameObject::Find("rockresetter");
}

void reset::OnUpdate() {
    if (!reset_.noOneCanSee()) return;
    // A new freeze sequence starts in every blackout frame, so the body stays fully frozen until about
    // 0.2 s after the blackout.
    if (box) {
        transform().SetPositionAndRotation(defPos, defRot);
        RestoreBody();
        StartRoutine("FreezeBox");
    }
    if (defaultobject) {
        RestoreLocal(true);
        StartRoutine("FreezeObjects");
    }
    if (sheep) {
        RestoreLocal(true);
        StartRoutine("FreezeSheep");
    }
    if (bird) {
        RestoreLocal(true);
        StartRoutine("FreezeBirds");
    }
    if (wolf) RestoreLocal(false);
    if (safe) {
        RestoreLocal(false);
        StartRoutine("FreezeSafe");
    }
}

void reset::OnTriggerHold(platform::Collider& other) {
    if (!rockresetter || &other.gameObject() != rockresetter.get()) return;
    RestoreLocal(true);
}

void reset::RestoreLocal(bool bodySettings) {
    local_.Restore(transform());
    if (bodySettings) RestoreBody();
}

void reset::RestoreBody() {
    auto& body = gameObject().Need<platform::Rigidbody>();
    body.useGravity = usegravity;
    body.isKinematic = iskinematic;
}

Routine reset::Freeze(int finalMask) {
    auto& body = gameObject().Need<platform::Rigidbody>();
    body.interpolation = 1;
    body.constraints = platform::Freeze::All;
    co_await WaitSeconds(0.2);
    gameObject().Need<platform::Rigidbody>().constraints = finalMask;
}

Routine reset::FreezeBox() {
    return Freeze(platform::Freeze::PositionZ | platform::Freeze::RotationX | platform::Freeze::RotationY);
}

Routine reset::FreezeObjects() {
    return Freeze(platform::Freeze::PositionX);
}

// The puzzle sheep tags itself "Pickup" at its own reset, which fire and the levitation need; retagging it
// here would leave its tag to whichever of the two ran last.
Routine reset::FreezeSheep() {
    if (!gameObject().GetComponent<sheepShenanigans>()) gameObject().tag = "Sheep";
    return Freeze(platform::Freeze::PositionX);
}

Routine reset::FreezeBirds() {
    return Freeze(platform::Freeze::PositionX);
}

Routine reset::FreezeSafe() {
    return Freeze(platform::Freeze::PositionX | platform::Freeze::RotationY);
}
