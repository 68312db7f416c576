/*
 * Logs each listener's name once, passing its object along as the message's context; the scene is
 * only read.
 */
#include "flow/findaudiolistener.h"

#include "platform/audio/AudioSource.h"

PLATFORM_REGISTER(findaudiolistener, platform::Behaviour)

void findaudiolistener::OnStart() {
    for (platform::AudioListener* l : platform::FindObjectsOfType<platform::AudioListener>())
        Debug::Info("Found: " + l->gameObject().DisplayName(), &l->gameObject());
}
