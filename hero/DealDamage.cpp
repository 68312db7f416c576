/*
 * Knocks a victim away from this object, then subtracts the damage from its Health. The two parts
 * are independent: a victim lacking one component still gets the other's effect.
 */
#include "hero/DealDamage.h"

#include "hero/Health.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(DealDamage, platform::Behaviour, FIELDS(health))

void DealDamage::Attack(GameObject& victim, int dmg, float pushHeight, float pushForce) {
    health = victim.GetComponent<Health>();
    Vector3 pushDir = victim.transform().position() - transform().position();
    pushDir.y = pushHeight * 0.1f;
    auto* body = victim.GetComponent<platform::Rigidbody>();
    if (body && !body->isKinematic) {
        // Clearing the old velocity first makes the knock-back independent of the victim's earlier
        // speed.
        body->SetVelocity(Vector3::zero());
        body->AddForce(pushDir.normalized() * pushForce, platform::ForceMode::VelocityChange);
        body->AddForce(Vector3(0, 1, 0) * pushHeight, platform::ForceMode::VelocityChange);
    }
    if (health && !health->flashing) health->currentHealth -= dmg;
}
