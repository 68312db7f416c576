/*
 * Keeps no flag between frames, so the request repeats for as long as OnUpdate runs.
 */
#include "flow/testload.h"

#include "platform/runtime/SceneManager.h"

PLATFORM_REGISTER(testload, platform::Behaviour)

void testload::OnUpdate() {
    platform::SceneManager::LoadScene("StartMenu");
}
