/*
 * Starts a self-repeating footstep chain from OnUpdate when the hero is grounded in the "Run"
 * state, and stops it when that state ends. canFootstep is the latch between the two: cleared at
 * the start, set again on leaving "Run".
 */
#include "hero/playerSounds.h"

#include "hero/PlayerMove.h"
#include "platform/audio/AudioSystem.h"

PLATFORM_REGISTER(playerSounds, platform::Behaviour, FIELDS(canFootstep, spikesKill, animator),
                  ROUTINES(Footsteps))

void playerSounds::OnUpdate() {
    auto& move = gameObject().Need<PlayerMove>();
    const bool running = animator->currentStateName(0) == "Run";
    if (canFootstep && move.grounded && running) {
        // Without this, every further running frame would start another chain.
        canFootstep = false;
        StartRoutine("Footsteps");
    }
    if (!running) {
        canFootstep = true;
        StopRoutine("Footsteps");
    }
}

Routine playerSounds::Footsteps() {
    platform::AudioSystem::Get().PlayOneShot("event:/Corvel/Corvel_Footstep", transform().position());
    co_await WaitSeconds(0.4);
    platform::AudioSystem::Get().PlayOneShot("event:/Corvel/Corvel_Footstep", transform().position());
    co_await WaitSeconds(0.4);
    // Restarted by name, so that leaving "Run" stops the chain.
    StartRoutine("Footsteps");
}
