/*
 * Chooses a crow's pose each frame by letting later steps overwrite earlier ones: death returns
 * early, pecking and flight come next, and distance has the last word. The idle call runs beside
 * this in IdleCrow, which starts itself again and uses the same sound source as the attack call.
 */
#include "creatures/CrowActions.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

PLATFORM_REGISTER(CrowActions, platform::Behaviour,
                  FIELDS(animator, speed, flyDir, flyoff, wings, CrowAnimTimer, pecking, enemy, player, dead,
                         startFlying, startAttacking, crowIdleSound, crowAttack, canstartIdleCrow),
                  ROUTINES(IdleCrow))

void CrowActions::OnStart() {
    player = GameObject::Find("Player");
    ShowWings(false);
}

void CrowActions::ShowWings(bool shown) {
    wings->Need<platform::Renderer>().SetEnabled(shown);
}

void CrowActions::OnUpdate() {
    // 1.
    if (canstartIdleCrow) StartRoutine("IdleCrow");
    // 2.
    if (dead) {
        animator->SetBool("Hit", true);
        ShowWings(true);
        return;
    }
    // 3.
    if (Time::time() > CrowAnimTimer && !pecking && !enemy) animator->SetBool("LoopLook", true);
    // 4.
    const float d = Vector3::Distance(player->transform().position(), transform().position());
    // 5.
    if (pecking)
        animator->SetBool("Pecking", true);
    else if (platform::Input::GetAxisRaw("Trigger") == 1 && d < 50 && !enemy)
        flyoff = true;
    // 6.
    if (flyoff && !enemy && !pecking) {
        animator->SetBool("Fly", true);
        ShowWings(true);
        transform().SetPosition(
            Vector3::Lerp(transform().position(), flyDir->transform().position(), speed * Time::deltaTime()));
    }
    // 7.
    if (enemy && d < startFlying && d > startAttacking) {
        // With the defaults, an enemy at 30 units flies, at 50 step 8 puts it back to looking
        // around, and at 5 step 9 has it attack.
        animator->SetBool("Fly", true);
        animator->SetBool("LoopLook", false);
        animator->SetBool("Attack", false);
        ShowWings(true);
        auto& source = gameObject().Need<platform::AudioSource>();
        source.clip = crowAttack;
        if (!source.isPlaying()) source.Play();
        // IdleCrow would otherwise set its own clip on this source and stop it a second later; its
        // first run cleared canstartIdleCrow, so step 1 does not start it again.
        StopRoutine("IdleCrow");
    }
    // 8. and 9. come last and decide the frame's pose.
    if (d > startFlying) {
        animator->SetBool("LoopLook", true);
        animator->SetBool("Attack", false);
        animator->SetBool("Fly", false);
        ShowWings(false);
    }
    if (d < startAttacking) {
        animator->SetBool("Attack", true);
        animator->SetBool("Fly", false);
        animator->SetBool("LoopLook", false);
        ShowWings(true);
    }
}

Routine CrowActions::IdleCrow() {
    // 1.
    canstartIdleCrow = false;
    {
        // The inner block ends this reference before the wait; the source is looked up again
        // afterwards.
        auto& source = gameObject().Need<platform::AudioSource>();
        source.clip = crowIdleSound;
        if (!source.isPlaying()) source.Play();
    }
    co_await WaitSeconds(1);
    // 2.
    gameObject().Need<platform::AudioSource>().Stop();
    co_await WaitSeconds(2);
    // 3.
    StartRoutine("IdleCrow");
}
