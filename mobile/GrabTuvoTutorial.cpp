/*
 * Takes the hero through meeting and grabbing the dog: entry stores the meeting and reveals the
 * button, and the button completes the lesson and stores the progress. A separate call starts the
 * delayed double-jump prompt.
 */
#include "mobile/GrabTuvoTutorial.h"

#include "mobile/RegKeys.h"
#include "platform/input/TouchControls.h"
#include "platform/storage/Preferences.h"

PLATFORM_REGISTER(Zorvik::GrabTuvoTutorial, Zorvik::TutorialZone,
                  FIELDS(promptGroup, grabBtnObj, grpObj, dblJumpPromptGroup, _inTutorial),
                  ROUTINES(dblJumpTut), METHODS(playDblJumpTut))

namespace Zorvik {

using platform::Preferences;

void GrabTuvoTutorial::OnCreated() {
    removeWhenDone(RegKeys::GrabTuvoTutorialCompleted);
    SetEnabled(false);
}

void GrabTuvoTutorial::OnTriggerBegin(platform::Collider& other) {
    if (!isHero(other)) return;
    Preferences::SetInt("metTuvo", 1);
    if (grpObj && !grpObj->activeSelf()) grpObj->SetActive(true);
    reveal(grabBtnObj);
}

void GrabTuvoTutorial::OnTriggerEnd(platform::Collider& other) {
    // Leaving early stores no completion, though the meeting stored on entry remains.
    if (isHero(other) && _inTutorial) setAside();
}

void GrabTuvoTutorial::OnUpdate() {
    // Reads the held state, so a button already down when the lesson opens completes it too.
    if (!_inTutorial || !platform::TouchControls::GetButton("Tuvodrop")) return;
    // The zone stays: only the double-jump sequence removes it.
    setAside();
    Preferences::SetInt("haveTuvo", 1);
    Preferences::SetInt("metTuvo", 1);
    storeProgress(RegKeys::GrabTuvoTutorialCompleted,
                  {&SavedGameData::Fields::grabTutorActivated, &SavedGameData::Fields::metTuvo,
                   &SavedGameData::Fields::haveTuvo});
}

void GrabTuvoTutorial::playDblJumpTut() {
    StartRoutine("dblJumpTut");
}

Routine GrabTuvoTutorial::dblJumpTut() {
    co_await WaitSeconds(1.5f);
    dblJumpPromptGroup->SetActive(true);
    // Comes last because it switches off the object this routine was started on.
    gameObject().SetActive(false);
}

} // namespace Zorvik
