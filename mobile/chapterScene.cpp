/*
 * Drives a title card as a small state machine over fadeIn and fadeOut, with fadeTime as their
 * shared clock. The trigger starts it; OnUpdate counts the clock up for the fade-in, then down
 * through the hold and the fade-out. The end releases the pause lock and stores the chapter key as
 * shown.
 */
#include "mobile/chapterScene.h"

#include "flow/pauseMenu.h"
#include "mobile/GrabTuvoTutorial.h"
#include "mobile/RegKeys.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Image.h"

PLATFORM_REGISTER(Zorvik::chapterScene, platform::Behaviour,
                  FIELDS(chapterName, fadeTimer, stayTime, fadeTime, fadeIn, fadeOut, checkRatingPrompt,
                         chapterEntered, pauseScript, chapter, tutScript),
                  METHODS(onRatingDialogClosed))

namespace Zorvik {

using platform::Preferences;

namespace {
constexpr Color kClear(1, 1, 1, 0);
constexpr Color kWhite(1, 1, 1, 1);
} // namespace

void chapterScene::OnCreated() {
    Preferences::SetInt(chapter, 0);
    if (GameObject* menu = GameObject::Find("PauseMenu")) pauseScript = menu->GetComponent<pauseMenu>();
    chapterName->gameObject().SetActive(false);
}

void chapterScene::OnTriggerBegin(platform::Collider&) {
    // chapterEntered blocks a second entry while the card is still running, because the key
    // becomes 1 only when the fade-out ends.
    if (chapterEntered || Preferences::GetInt(chapter, 0) != 0) return;
    chapterName->gameObject().SetActive(true);
    pauseScript->disablePause = true;
    fadeIn = true;
    chapterEntered = true;
}

void chapterScene::OnUpdate() {
    if (fadeIn) {
        fadeTime += Time::deltaTime();
        if (fadeTime < fadeTimer) {
            chapterName->color = Color::Lerp(kClear, kWhite, fadeTime / fadeTimer);
        } else {
            // The stored flag limits arming to once across loads, unlike the chapter key, which
            // OnCreated clears.
            const bool arming = checkRatingPrompt && Preferences::GetInt(RegKeys::AssignedRatingFlag, 0) == 0;
            fadeIn = false;
            fadeOut = true;
            chapterName->color = kWhite;
            // One countdown covers hold and fade-out: with fadeTimer 1 and stayTime 1 it starts at
            // 2, stays white down to 1, then fades over the last second.
            fadeTime = stayTime + 1.f;
            if (arming) {
                Preferences::SetInt(RegKeys::AssignedRatingFlag, 1);
                Preferences::SetInt(RegKeys::PromptForRating, 1);
                Preferences::SetInt(RegKeys::RatePromptCounter, 0);
            }
        }
    }
    // Not an else branch: the frame that finishes the fade-in already takes its delta off the
    // countdown.
    if (fadeOut) {
        fadeTime -= Time::deltaTime();
        if (fadeTime > 0.f) {
            // Above `fadeTimer` the ratio clamps to 1: the card holds white.
            chapterName->color = Color::Lerp(kClear, kWhite, fadeTimer > 0.f ? fadeTime / fadeTimer : 1.f);
        } else {
            fadeOut = false;
            fadeTime = 0.f;
            chapterName->color = kClear;
            pauseScript->disablePause = false;
            chapterName->gameObject().SetActive(false);
            Preferences::SetInt(chapter, 1);
            if (chapter == "chapter2" && tutScript && tutScript->gameObject().activeInHierarchy())
                tutScript->playDblJumpTut();
        }
    }
}

void chapterScene::onRatingDialogClosed() {
    fadeOut = true;
}

} // namespace Zorvik
