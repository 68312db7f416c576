/*
 * Activates myWater once at start and does not touch it afterwards.
 */
#include "world/waterUnloader.h"

PLATFORM_REGISTER(waterUnloader, platform::Behaviour, FIELDS(myWater))

void waterUnloader::OnStart() {
    myWater->SetActive(true);
}
