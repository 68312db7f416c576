#include "flow/testload.h"

#include "platform/scene/SceneManager.h"

PLATFORM_REGISTER(testload, platform::Behaviour)

void testload::OnUpdate() {
    platform::SceneManager::LoadScene("StartMenu");
}
