/*
 * Swaps masses at the zone's edge: entering saves the current mass and sets the zone's, leaving
 * writes the saved one back. OnUpdate overrides this for the hero in the blackout and while the
 * switch-off latch is entered.
 */
#include "hero/tuvoChangeWeight.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/switchWeightOff.h"

PLATFORM_REGISTER(tuvoChangeWeight, platform::Behaviour,
                  FIELDS(enterWeight, enterWeightCorvel, canChangeCorvelWeight, mySwitchOff, exitWeight,
                         exitWeightCorvel, corvelEntered, player, tuvo))

namespace {
// Scene values of zero or less (the fields' defaults among them) and NaN become the lightest mass.
float Positive(float mass) {
    // A comparison with NaN is false, so NaN takes the second branch; turning the test round would
    // let it through.
    return mass >= tuvoChangeWeight::kLightest ? mass : tuvoChangeWeight::kLightest;
}
} // namespace

void tuvoChangeWeight::OnStart() {
    player = GameObject::Find("Player");
    tuvo = GameObject::Find("TUVO");
}

void tuvoChangeWeight::OnTriggerBegin(platform::Collider& other) {
    if (other.CompareTag("Tuvo")) {
        auto& body = tuvo->Need<platform::Rigidbody>();
        // Saved before the change, so a dog of mass 2 that becomes 0.5 inside leaves with 2.
        exitWeight = body.mass;
        body.mass = Positive(enterWeight);
    }
    if (other.CompareTag("Player") && canChangeCorvelWeight) {
        auto& body = player->Need<platform::Rigidbody>();
        exitWeightCorvel = body.mass;
        body.mass = Positive(enterWeightCorvel);
        corvelEntered = true;
    }
}

void tuvoChangeWeight::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("Tuvo")) tuvo->Need<platform::Rigidbody>().mass = Positive(exitWeight);
    if (other.CompareTag("Player") && canChangeCorvelWeight)
        player->Need<platform::Rigidbody>().mass = Positive(exitWeightCorvel);
}

void tuvoChangeWeight::OnUpdate() {
    // corvelEntered stays set after the hero's first entry, so each later blackout reopens the
    // zone as well.
    if (reset_.noOneCanSee() && corvelEntered) {
        gameObject().Need<platform::BoxCollider>().SetEnabled(true);
        player->Need<platform::Rigidbody>().mass = 1;
    }
    // Runs after the blackout branch, so an entered latch keeps the zone closed. mySwitchOff is
    // needed only when canChangeCorvelWeight is set.
    if (canChangeCorvelWeight && mySwitchOff->Need<switchWeightOff>().entered) {
        gameObject().Need<platform::BoxCollider>().SetEnabled(false);
        player->Need<platform::Rigidbody>().mass = 1;
    }
}
