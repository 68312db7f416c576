/*
 * Runs a tutorial zone that removes itself once its key is stored; entering reveals the door
 * button, leaving hides it, and setCompletion stores the key.
 */
#include "mobile/ThroughDoorTutorial.h"

#include "mobile/RegKeys.h"

PLATFORM_REGISTER(Zorvik::ThroughDoorTutorial, Zorvik::TutorialZone,
                  FIELDS(promptGroup, doorBtnObj, pulsate, _inTutorial), METHODS(setCompletion))

namespace Zorvik {

void ThroughDoorTutorial::OnCreated() {
    SetEnabled(false);
    removeWhenDone(RegKeys::ThroughDoorTutorialCompleted);
}

void ThroughDoorTutorial::OnTriggerBegin(platform::Collider& other) {
    if (isHero(other)) reveal(doorBtnObj);
}

void ThroughDoorTutorial::OnTriggerEnd(platform::Collider& other) {
    if (!isHero(other)) return;
    hidePrompt();
    doorBtnObj->SetActive(false);
    // _inTutorial stays true here, which is what lets setCompletion still finish the tutorial
    // afterwards.
    SetEnabled(false);
}

void ThroughDoorTutorial::setCompletion() {
    if (_inTutorial) complete(RegKeys::ThroughDoorTutorialCompleted);
}

} // namespace Zorvik
