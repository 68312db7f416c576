/*
 * Throws a shot crow's body away from the hero, spins it and removes it once the screen is black.
 * The Force routine runs beside OnUpdate and ends its two motions by clearing push and then
 * rotate.
 */
#include "creatures/DeadCrow.h"

#include "hero/screenfaderInOut.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(DeadCrow, platform::Behaviour, FIELDS(player, screenfader, push, rotate), ROUTINES(Force))

void DeadCrow::OnStart() {
    screenfader = GameObject::Find("screenfadeInOut");
    player = GameObject::Find("Player");
    push = true;
    StartRoutine(Force());
}

void DeadCrow::OnUpdate() {
    if (screenfader->Need<screenfaderInOut>().isblack) platform::Destroy(&gameObject());
    const float dt = Time::deltaTime();
    // 1.
    if (push) {
        const Vector3 away = (transform().position() - player->transform().position()).normalized();
        // Repeated in each frame while push holds, so the speed builds up by one unit at a time.
        gameObject().Need<platform::Rigidbody>().AddForce(away, platform::ForceMode::VelocityChange);
        transform().Rotate(Vector3(-400, 0, 0) * dt, Space::World);
    }
    // 2.
    if (rotate) {
        transform().Rotate(Vector3(0, -20, 0) * dt, Space::World);
        transform().Rotate(Vector3(0, 0, -10) * dt, Space::World);
        transform().Rotate(Vector3(-10, 0, 0) * dt, Space::World);
    }
}

// 3. Each time counted from the first frame.
Routine DeadCrow::Force() {
    // The waits add up: push ends at 0.1 seconds, the call sounds at 0.6, and the spin and the
    // sound source stop at 2.1.
    co_await WaitSeconds(0.1);
    push = false;
    co_await WaitSeconds(0.5);
    platform::AudioSystem::Get().PlayOneShot("event:/Enemy/EMY_Crow_Death", transform().position());
    co_await WaitSeconds(1.5);
    rotate = false;
    gameObject().Need<platform::AudioSource>().Stop();
}
