/*
 * Takes damage, reports it through signals and shows it with effects made ahead at creation. The
 * component starts disabled; damage enables it when regeneration is set, enabling starts the
 * regeneration routine, and full health or death disables it again, which ends the routine's loop.
 * Once dead, it ignores further damage.
 */
#include "rig/Health.h"

#include "platform/physics/Collider.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/QualifiedRegister.h"

PLATFORM_REGISTER_QUALIFIED(TwinStick::Health, "Health", platform::Behaviour,
                            FIELDS(maxHealth, health, regenerateSpeed, invincible, dead, damagePrefab,
                                   damageEffectTransform, damageEffectCentered, scorchMarkPrefab, scorchMark,
                                   damageSignals, dieSignals, lastDamageTime, damageEffect,
                                   damageEffectCenterYOffset, colliderRadiusHeuristic),
                            ROUTINES(Regenerate))

namespace TwinStick {

void Health::OnCreated() {
    SetEnabled(false);

    if (GameObject* prefab = damagePrefab.get()) {
        if (!damageEffectTransform) damageEffectTransform = &transform();
        // Each component has its own effect: a shared pooled one would be taken from one owner by another.
        GameObject* effect = platform::Instantiate(*prefab, Vector3::zero(), Quaternion::identity());
        effect->transform().SetParent(damageEffectTransform.get());
        effect->transform().SetLocalPosition(Vector3::zero());
        damageEffect = effect->GetComponentInChildren<platform::ParticleEmitter>();
        TakeColliderOffsets();
    }

    if (GameObject* prefab = scorchMarkPrefab.get()) {
        GameObject* mark = platform::Instantiate(*prefab, Vector3::zero(), Quaternion::identity());
        // Made ahead and kept hidden until death, when OnDamage shows and places it.
        mark->SetActive(false);
        scorchMark = mark;
    }
}

void Health::TakeColliderOffsets() {
    const platform::Collider& collider = gameObject().Need<platform::Collider>();
    // During creation the collider is not in the physics world yet and has no extent: the offsets are
    // taken again at the first damage.
    offsetsTaken_ = collider.isLive();
    // Extents of (3, 2, 4) give a radius of 5 * 0.5 = 2.5 and a height offset of 2.
    const Vector3 e = collider.bounds().extents;
    colliderRadiusHeuristic = Vector3(e.x, 0, e.z).magnitude() * 0.5f;
    damageEffectCenterYOffset = e.y;
}

void Health::OnEnabled() {
    // One regeneration at a time: an earlier one may still wait out its second after a stop.
    StopRoutine("Regenerate");
    StartRoutine("Regenerate", Regenerate());
}

void Health::OnDamage(float amount, Vector3 fromDirection) {
    // Written as a negated comparison so that a NaN amount is rejected along with zero and
    // negative ones.
    if (invincible || !(amount > 0) || dead) return;

    health -= amount;
    // Sent before the death check: at this point health may be below 0 and dead is still false.
    damageSignals.SendSignals(*this);
    // Set before enabling, so the routine measures its pause from this hit; later hits push the
    // pause back.
    lastDamageTime = Time::time();
    if (regenerateSpeed > 0) SetEnabled(true);

    if (platform::ParticleEmitter* effect = damageEffect.get()) {
        if (!offsetsTaken_) TakeColliderOffsets();
        Transform& t = effect->transform();
        t.SetRotation(Quaternion::LookRotation(fromDirection, Vector3::up()));
        if (!damageEffectCentered) {
            // Flattened but not brought back to length 1, so a steep hit moves the effect out less
            // than a level one.
            const Vector3 dir = Vector3(fromDirection.x, 0, fromDirection.z);
            t.SetPosition(transform().position() + Vector3::up() * damageEffectCenterYOffset +
                          dir * colliderRadiusHeuristic);
        }
        effect->Emit();
    }

    if (health <= 0) {
        health = 0;
        // Set before the signals go out, so damage dealt in response to the death is ignored and
        // cannot cause a second one.
        dead = true;
        dieSignals.SendSignals(*this);
        SetEnabled(false);
        if (GameObject* mark = scorchMark.get()) {
            mark->SetActive(true);
            // The point of the bounds nearest to a spot 100 below is on their underside; the mark
            // is raised 0.1 above it and given a random yaw.
            const Vector3 ground = gameObject().Need<platform::Collider>().ClosestPointOnBounds(
                transform().position() - Vector3::up() * 100);
            Transform& m = mark->transform();
            m.SetPosition(ground + Vector3::up() * 0.1f);
            const Vector3 e = m.eulerAngles();
            m.SetEulerAngles(Vector3(e.x, Random::Range(0.f, 90.f), e.z));
        }
    }
}

Routine Health::Regenerate() {
    if (regenerateSpeed <= 0) co_return;
    while (enabled()) {
        if (Time::time() > lastDamageTime + kRegenerationPause) {
            // One portion is added about once a second, not per frame. The limit is applied a
            // frame later, so 95 plus 10 reads 105 for a frame before it becomes 100.
            health += regenerateSpeed;
            co_await NextFrame();
            if (health >= maxHealth) {
                health = maxHealth;
                SetEnabled(false);
            }
        }
        co_await WaitSeconds(1);
    }
}

} // namespace TwinStick
