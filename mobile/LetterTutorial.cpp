/*
 * Ties the letter prompt to the hero's stay in the trigger: entry reveals it, exit undoes that,
 * and OnUpdate polls the button in between.
 */
#include "mobile/LetterTutorial.h"

#include "mobile/RegKeys.h"
#include "platform/input/TouchControls.h"

PLATFORM_REGISTER(Zorvik::LetterTutorial, Zorvik::TutorialZone,
                  FIELDS(promptGroup, letterBtnObj, pulsate, _inTutorial))

namespace Zorvik {

void LetterTutorial::OnCreated() {
    SetEnabled(false);
    removeWhenDone(RegKeys::LetterTutorialCompleted);
}

void LetterTutorial::OnTriggerBegin(platform::Collider& other) {
    if (isHero(other)) reveal(letterBtnObj);
}

void LetterTutorial::OnTriggerEnd(platform::Collider& other) {
    if (!isHero(other)) return;
    hidePrompt();
    letterBtnObj->SetActive(false);
    // With updates off, "Letter" held outside the trigger does not complete the zone.
    SetEnabled(false);
}

void LetterTutorial::OnUpdate() {
    if (_inTutorial && platform::TouchControls::GetButton("Letter"))
        complete(RegKeys::LetterTutorialCompleted);
}

} // namespace Zorvik
