#pragma once
#include "platform/Prelude.h"
#include "rig/SignalSender.h"

namespace platform {
class ParticleEmitter;
}

namespace TwinStick {

// What the rig's weapon damages: damage and death signals, a damage effect, a scorch mark at death and
// slow regeneration after a pause. Enabled exactly while it is regenerating.
class Health : public Behaviour {
public:
    float maxHealth = 100;
    float health = 100;
    float regenerateSpeed = 0;
    bool invincible = false;
    bool dead = false;
    Ref<GameObject> damagePrefab;
    Ref<Transform> damageEffectTransform;
    bool damageEffectCentered = true;
    Ref<GameObject> scorchMarkPrefab;
    Ref<GameObject> scorchMark;
    SignalSender damageSignals;
    SignalSender dieSignals;
    float lastDamageTime = 0;
    Ref<platform::ParticleEmitter> damageEffect;
    float damageEffectCenterYOffset = 0;
    float colliderRadiusHeuristic = 1;

    static constexpr float kRegenerationPause = 3;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDamage(float amount, Vector3 fromDirection);
    Routine Regenerate();

private:
    void TakeColliderOffsets();
    bool offsetsTaken_ = false;
};

} // namespace TwinStick
