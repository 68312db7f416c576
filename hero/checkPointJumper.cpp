#include "hero/checkPointJumper.h"

#include "platform/runtime/SceneManager.h"
#include "platform/storage/Preferences.h"

PLATFORM_REGISTER(checkPointJumper, platform::Behaviour, METHODS(setCheckPoint, goBack))

void checkPointJumper::setCheckPoint(const std::string& checkpointName) {
    // Only an object name for the level to look up; never a path.
    platform::Preferences::SetString("startingPoint", checkpointName);
    platform::Preferences::SetInt("prevScene", 1);
    platform::SceneManager::LoadScene("EPISODE01");
}

void checkPointJumper::goBack() {
    platform::SceneManager::LoadScene(0);
}
