#pragma once
#include "platform/Prelude.h"

namespace platform {
struct Contact;
}

// The river crate: while the hero stands on it without walking it carries him (and the dog in his bag) as
// its children, holding his facing while it turns under him; the jump button, a death or an edge object
// hands him back to the scene's holder of hero and dog.
class waterCrate : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<GameObject> zMains;
    Ref<GameObject> tuvo;
    Ref<GameObject> grabBox;
    Ref<GameObject> gun;
    bool playerIsMine = false; // the hero rides the crate
    bool hittingEdge = false;
    Quaternion playerRot = Quaternion::identity(); // the facing kept for the hero
    bool lockRot = false;                          // hold the hero's rotation at playerRot
    bool wasImpaled = false;
    bool leftright = false; // horizontal input this frame

    void OnStart() override;
    void OnUpdate() override;
    void OnContactHold(const platform::Contact& contact) override;
};
