/*
 * Returns a movable prop to the pose it had at start, along two routes. OnUpdate measures how far
 * it has strayed and brings boss boulders and ammo crates back in mid-play, while the blackout
 * sends each prop that has a body through ResetObject. Both routes stop the body and then write
 * its constraints anew.
 */
#include "world/objectReset.h"

#include "platform/physics/ConstantForce.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "world/bringBoxOver.h"
#include "world/bringSheepOver.h"

PLATFORM_REGISTER(objectReset, platform::Behaviour,
                  FIELDS(respawnDist, seesaw, isBossBoulder, isAmmoCrate, isBossTwoBoulder, isLittleBox,
                         isCrow, isStandard, ignoreConstraints, sheepDarkCave, ch0205Box, secondPos,
                         myCheckPoint, player, startPos, startRot),
                  METHODS(ResetObject))

namespace {
// "At rest" means no spin either: a prop left turning would keep turning at its start pose.
void Stop(platform::Rigidbody& body) {
    body.SetVelocity(Vector3::zero());
    body.SetAngularVelocity(Vector3::zero());
}
} // namespace

void objectReset::OnStart() {
    startPos = transform().position();
    startRot = transform().rotation();
    player = GameObject::Find("Player");
}

void objectReset::OnUpdate() {
    const float d = Vector3::Distance(transform().position(), startPos);
    if (seesaw) {
        const float h = Vector3::Distance(player->transform().position(), transform().position());
        // Between 25 and 55 the seesaw keeps whichever state it had last.
        if (h > 55) {
            // Heavy drag keeps a seesaw far from the hero at its start rotation; coming within 25
            // frees it.
            gameObject().Need<platform::Rigidbody>().angularDrag = 99;
            transform().SetRotation(startRot);
        }
        if (h < 25) gameObject().Need<platform::Rigidbody>().angularDrag = 0;
    }
    if (isBossBoulder && d > respawnDist) {
        transform().SetPositionAndRotation(startPos, startRot);
        gameObject().Need<platform::MeshCollider>().isTrigger = false;
        auto& body = gameObject().Need<platform::Rigidbody>();
        Stop(body);
        // Y stays free, so the boulder can fall again from its start.
        body.constraints = platform::Freeze::PositionX | platform::Freeze::PositionZ;
    }
    if (isAmmoCrate && d > respawnDist) {
        transform().SetPositionAndRotation(startPos, startRot);
        auto& body = gameObject().Need<platform::Rigidbody>();
        Stop(body);
        gameObject().Need<platform::ConstantForce>().force = Vector3(0, -70, 0);
        body.constraints = 56;
    }
    if (reset_.noOneCanSee()) ResetObject();
}

void objectReset::ResetObject() {
    auto* body = gameObject().GetComponent<platform::Rigidbody>();
    // A prop without a body is left wholly alone; not even its pose is restored.
    if (!body) return;
    Stop(*body);
    transform().SetRotation(startRot);
    transform().SetPosition(startPos);
    // The start pose is written first and overridden only if the latch is set. The sheep takes
    // just the second position and keeps startRot; the box takes position and rotation.
    if (sheepDarkCave && myCheckPoint->Need<bringSheepOver>().bringSheep)
        transform().SetPosition(secondPos->transform().position());
    if (ch0205Box && myCheckPoint->Need<bringBoxOver>().bringBox)
        transform().SetPositionAndRotation(secondPos->transform().position(),
                                           secondPos->transform().rotation());
    if (isBossTwoBoulder) body->constraints = 56;
    if (isLittleBox) body->drag = 0;
    if (isAmmoCrate) {
        body->isKinematic = false;
        body->constraints = 56;
    }
    if (isCrow) body->constraints = 120;
    if (isStandard) body->constraints = platform::Freeze::PositionZ;
    // A prop of none of these kinds ends fully frozen. That includes a little box, whose own line
    // changes only its drag, unless ignoreConstraints is set.
    if (!isAmmoCrate && !isStandard && !ignoreConstraints && !isCrow && !isBossTwoBoulder)
        body->constraints = platform::Freeze::All;
}
