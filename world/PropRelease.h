#pragma once
#include <vector>

#include "platform/Prelude.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

// What the held-and-released props share: the constraint sets they hold and release their bodies with,
// and switching the box collider of an object (their own trigger or a neighbour's).
namespace props {

constexpr int kHeld = 126;      // every axis frozen
constexpr int kPlayPlane = 56;  // moves in x and y, turns about z
constexpr int kRolling = 40;    // position z and rotation about y frozen
constexpr int kBranchFall = 34; // position x and rotation about y frozen
constexpr int kTreeFall = 98;   // position x and rotation about y and z frozen

// A missing object or body ends the caller's call (MissingReference), as a missing scene reference should.
inline void GiveAll(const std::vector<Ref<GameObject>>& bodies, int constraints) {
    for (const Ref<GameObject>& b : bodies)
        b->Need<platform::Rigidbody>().constraints = constraints;
}

inline void SetBox(GameObject& object, bool on) {
    Ref<platform::BoxCollider>(object.GetComponent<platform::BoxCollider>())->SetEnabled(on);
}

} // namespace props
