/*
 * Flattens both hierarchies into lists and copies world angles between bones of equal name.
 */
#include "hero/Ragdoll.h"

PLATFORM_REGISTER(Ragdoll, platform::Behaviour, FIELDS(poseBones, ragdollBones))

void Ragdoll::CopyPose(Transform& pose) {
    AddChildren(pose, poseBones);
    AddChildren(transform(), ragdollBones);
    for (const Ref<Transform>& p : poseBones) {
        for (const Ref<Transform>& r : ragdollBones)
            if (r->gameObject().name == p->gameObject().name) {
                // Pose parents come first; turning a parent after its children would swing them
                // off their world angles.
                r->SetEulerAngles(p->eulerAngles());
                break;
            }
    }
}

void Ragdoll::AddChildren(Transform& parent, std::vector<Ref<Transform>>& list) {
    list.emplace_back(&parent);
    for (Transform* child : parent.children())
        AddChildren(*child, list);
}
