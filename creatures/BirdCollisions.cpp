/*
 * Runs a crow through a chain of flags: start_attack, set by the hero's nearness or by a bullet,
 * leads to Attack_started, then Flying, while Died opens the closing effects. OnUpdate advances
 * the chain and fades the shadow materials; OnContactBegin takes the hits and can set start_attack
 * or Died between frames. Both write time_stamp, which first times the take-off and later, from
 * death, the blast and the removal.
 */
#include "creatures/BirdCollisions.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/Renderer.h"

PLATFORM_REGISTER(BirdCollisions, platform::Behaviour,
                  FIELDS(this_rigid, This_anim, this_transf, Hero, notice_hero_dist, Attack_started,
                         time_stamp, Flying, Straigh_down, Crow_speed, CrowSound, CrowDeathSound, Audio,
                         Parent_to, ShadowParticle, ShadowP_Mat, Appear_speed, ShadowBlastParticle,
                         ShadowDestroyParticle, ShadowDestroyP_Mat, Destroy_speed, Destroy_after,
                         Unparent_blast, start_attack, MaxHealth, Health, Died))

namespace {
// Only the colour properties the material has.
void SetAlphas(platform::Material& m, float alpha) {
    for (const char* property : {"_Color", "_TintColor"}) {
        if (!m.HasProperty(property)) continue;
        Color c = m.GetColor(property);
        c.a = alpha;
        m.SetColor(property, c);
    }
}

void RaiseAlphas(platform::Material& m, float by) {
    for (const char* property : {"_Color", "_TintColor"}) {
        if (!m.HasProperty(property)) continue;
        Color c = m.GetColor(property);
        c.a += by;
        m.SetColor(property, c);
    }
}

// An effect object switched on with its particle renderer.
void Activate(Transform& effect) {
    effect.gameObject().SetActive(true);
    if (auto* particles = effect.gameObject().GetComponent<platform::ParticleRenderer>())
        particles->SetEnabled(true);
}
} // namespace

void BirdCollisions::OnStart() {
    this_transf = &transform();
    This_anim = gameObject().GetComponent<platform::Animation>();
    this_rigid = gameObject().GetComponent<platform::Rigidbody>();
    Health = MaxHealth;
}

void BirdCollisions::OnUpdate() {
    const float now = Time::fixedTime();
    const float dt = Time::deltaTime();
    // 1.
    if (!Attack_started && Vector3::Distance(Hero->position(), this_transf->position()) < notice_hero_dist) {
        // Step 2 sets Attack_started in this same frame, so the call below sounds once.
        start_attack = true;
        Audio->PlayOneShot(CrowSound);
    }
    // 2.
    if (start_attack && !Attack_started) {
        This_anim->Play("AttackStart");
        Attack_started = true;
        time_stamp = now;
        // Alpha begins at 0 so that step 4 can raise it: at the default Destroy_speed of 0.8 a
        // second it reaches 1 after 1.25 seconds of flight.
        if (ShadowP_Mat) SetAlphas(ShadowP_Mat->material(), 0);
    }
    // 3. A crow shot down before this has no flight left to start.
    if (Attack_started && !Flying && !Died && now - time_stamp > 1) {
        if (ShadowParticle) Activate(*ShadowParticle);
        if (!Straigh_down) this_transf->SetParent(&*Parent_to);
        This_anim->Play("Fly");
        Flying = true;
    }
    // 4.
    if (Flying) {
        if (ShadowP_Mat) RaiseAlphas(ShadowP_Mat->material(), Destroy_speed * dt);
        if (Straigh_down) {
            // At the default speed of 3 and 30 frames per second this covers a tenth of the
            // remaining way each frame, so the dive slows as it nears the hero.
            this_transf->SetPosition(
                Vector3::Lerp(this_transf->position(), Hero->position(), Crow_speed * dt));
            this_transf->LookAt(*Hero);
        }
    }
    // 5.
    if (Health <= 0 && Died) {
        if (ShadowDestroyP_Mat) RaiseAlphas(ShadowDestroyP_Mat->material(), Appear_speed * dt);
        if (now - time_stamp > 0.1f) {
            if (ShadowBlastParticle) Activate(*ShadowBlastParticle);
            if (Unparent_blast) {
                // Detached before the removal below, so the effects no longer hang from the crow
                // when it goes.
                if (ShadowBlastParticle) ShadowBlastParticle->SetParent(nullptr);
                if (ShadowDestroyParticle) ShadowDestroyParticle->SetParent(nullptr);
            }
        }
        if (now - time_stamp > Destroy_after) platform::Destroy(&gameObject());
    }
}

void BirdCollisions::OnContactBegin(const platform::Contact& contact) {
    if (contact.gameObject().name != "bullet_test") return;
    Debug::Info("Bullet Collided", &gameObject());
    // The test comes before the subtraction: from 100, nine hits leave 10, and the tenth takes
    // this branch.
    if (!Died && Health <= 10) {
        if (ShadowDestroyParticle) Activate(*ShadowDestroyParticle);
        if (ShadowParticle) ShadowParticle->gameObject().SetActive(false);
        This_anim->Play("Death");
        this_transf->SetParent(nullptr);
        this_rigid->useGravity = true;
        this_rigid->constraints = platform::Freeze::PositionZ;
        // Restarts the clock that step 5 reads: blast after 0.1 seconds, removal after
        // Destroy_after.
        time_stamp = Time::fixedTime();
        Died = true;
        Audio->PlayOneShot(CrowDeathSound, 4);
        // Step 5 needs Health at 0 or below as well as Died; left at 10, the crow would not be
        // removed.
        Health = 0;
    } else {
        Health -= 10;
        Audio->PlayOneShot(CrowSound);
    }
    if (!Attack_started) {
        Audio->clip = CrowSound;
        Audio->Play();
        start_attack = true;
    }
}
