#include "hero/Entity.h"

#include "hero/Ragdoll.h"
#include "hero/lifeControl.h"
#include "platform/render/SkinnedMeshRenderer.h"

PLATFORM_REGISTER(Entity, platform::Behaviour, FIELDS(ragdoll, player, isCreated, instPos, crowGrab),
                  METHODS(DoRagdoll))

void Entity::OnStart() {
    player = GameObject::Find("Player");
}

void Entity::OnUpdate() {
    // A ragdoll of an earlier life goes once the respawn has cleared the flag: each one keeps its bodies
    // in the physics world for as long as it stays.
    if (!isCreated && made_) {
        platform::Destroy(made_);
        made_.reset();
    }
    if (player->Need<lifeControl>().dieFallSpikes && !isCreated) DoRagdoll();
    if (crowGrab && !isCreated) DoRagdoll();
}

void Entity::DoRagdoll() {
    if (isCreated) return;
    lifeControl& life = player->Need<lifeControl>();
    life.corvelMesh->SetActive(false);
    life.corvelBagFull->Need<platform::SkinnedMeshRenderer>().SetEnabled(false);
    life.corvelBagEmpty->Need<platform::SkinnedMeshRenderer>().SetEnabled(false);
    life.corvelHandCannon->SetActive(false);
    isCreated = true;
    instPos = transform().position() - Vector3(0, 1, 0);
    GameObject* copy = platform::Instantiate(*ragdoll, instPos, transform().rotation());
    made_ = copy;
    copy->Need<Ragdoll>().CopyPose(transform());
    crowGrab = false;
}
