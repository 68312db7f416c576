#pragma once
#include <vector>

#include "platform/Prelude.h"

// The figure a crushing death leaves behind: it takes the living pose's bone angles by bone name.
class Ragdoll : public Behaviour {
public:
    std::vector<Ref<Transform>> poseBones;
    std::vector<Ref<Transform>> ragdollBones;

    // Gives each of this ragdoll's bones the world angles of the first pose bone of its name.
    void CopyPose(Transform& pose);
    // Appends `parent` and all its descendants, depth first, parent before children.
    static void AddChildren(Transform& parent, std::vector<Ref<Transform>>& list);
};
