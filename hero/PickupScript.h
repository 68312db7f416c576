#pragma once
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
class Collider;
struct Contact;
} // namespace platform

// A liftable object (box, rock, big box, sheep, dragonfly). It decides by itself, by its distance to the
// gun's energy ball "ShootProjectile": within 1 it hangs on a spring at the lift point "liftPos", beyond
// 100 it lets go. "Trigger" or a bullet shoots it away along the aim; strayed beyond `respawnDistance`
// from its start it is put back there. A big box is pulled sideways toward the lift point instead.
class PickupScript : public Behaviour {
public:
    bool isBigbox = false;
    bool issheep = false;
    bool isrock = false;
    bool dragonFly = false;
    bool hiddenBox = false;
    float shootSpeed = 40;
    float respawnDistance = 100;
    bool canReset = true;
    float PullForce = 2;
    Ref<GameObject> sheepElectricity;

    bool pickedup = false;
    bool canstartletgo = true;
    bool canAddJoint = false;
    Vector3 startPos;
    platform::EventInstance littleBox;
    platform::EventInstance littleRock;
    // Found at creation.
    Ref<GameObject> energy;
    Ref<GameObject> liftPos;
    Ref<GameObject> player;

    void OnCreated() override;
    void OnUpdate() override;
    void OnStep() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnContactBegin(const platform::Contact& contact) override;
    Routine pickup();
    Routine letgo();
    Routine shootPickup();

    // The spring that holds a lifted object at the lift point.
    static constexpr float kSpring = 500, kDamper = 8;

private:
    // A shot re-arms the pickup only once the energy ball is back at its parking place (where it was at
    // creation), that is once the levitation has ended.
    bool rearmWhenBallParks_ = false;
    Vector3 ballParking_;
};
