/*
 * Reads the quality level once, then repeats the switch-off each frame, so an item turned on
 * elsewhere goes off again.
 */
#include "world/qualityDisabler.h"

#include "platform/render/QualitySettings.h"

PLATFORM_REGISTER(qualityDisabler, platform::Behaviour, FIELDS(itemToSwitchOff, qualityLevel))

void qualityDisabler::OnStart() {
    qualityLevel = platform::QualitySettings::GetQualityLevel();
}

void qualityDisabler::OnUpdate() {
    if (qualityLevel == 1 || qualityLevel == 2) itemToSwitchOff->SetActive(false);
}
