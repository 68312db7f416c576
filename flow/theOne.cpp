/*
 * Tests one registered flag per frame; nothing here clears it, so the one-shot repeats until other
 * code does.
 */
#include "flow/theOne.h"

#include "platform/audio/AudioSystem.h"

PLATFORM_REGISTER(theOne, platform::Behaviour, FIELDS(muteAllMusic, readyToLaunch))

void theOne::OnUpdate() {
    if (muteAllMusic)
        platform::AudioSystem::Get().PlayOneShot("event:/Menu/Menu_STOP_ALL", transform().position());
}
