#pragma once
#include "platform/Prelude.h"

// The hero's ragdoll maker: a crushing death (or a scene's crow grab) leaves one ragdoll per life where he
// stood, with his pose, and hides his own meshes. The respawn, which clears `isCreated`, takes that
// ragdoll away again.
class Entity : public Behaviour {
public:
    Ref<GameObject> ragdoll; // the template, carrying a Ragdoll
    Ref<GameObject> player;
    bool isCreated = false; // this life's ragdoll has been made
    Vector3 instPos;
    bool crowGrab = false;

    void OnStart() override;
    void OnUpdate() override;
    void DoRagdoll();

private:
    Ref<GameObject> made_; // this life's ragdoll
};
