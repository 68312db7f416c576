/*
 * Gives resettable components cached access to the hero's lifeControl, and records and puts back
 * transform poses.
 */
#include "hero/WorldReset.h"

#include "hero/lifeControl.h"

void WorldReset::Find() {
    GameObject* hero = GameObject::Find("Player");
    life_ = hero ? hero->GetComponent<lifeControl>() : nullptr;
}

lifeControl& WorldReset::life() {
    // Once found, the reference is reused without another search by name.
    if (!life_) Find();
    return *life_;
}

bool WorldReset::noOneCanSee() {
    return life().noOneCanSee;
}

void WorldReset::Pose::Capture(const Transform& t, Space space) {
    space_ = space;
    position_ = space == Space::World ? t.position() : t.localPosition();
    rotation_ = space == Space::World ? t.rotation() : t.localRotation();
}

void WorldReset::Pose::Restore(Transform& t) const {
    // Follows the space chosen in Capture; a local pose moves along with its parent.
    if (space_ == Space::World)
        t.SetPositionAndRotation(position_, rotation_);
    else {
        t.SetLocalPosition(position_);
        t.SetLocalRotation(rotation_);
    }
}
