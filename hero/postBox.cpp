/*
 * Runs the box as a small state machine in OnUpdate, driven by open, canOpen and canClose. Setting
 * open starts OpenSequence once; clearing it, by input or by Back, starts CloseSequence once. The
 * two sequences do the timed work on the envelope, its background, the hero's locks, the pause
 * lock and the stored letter. The scene objects looked up by name are used without a check, so
 * they must exist under exactly those names.
 */
#include "hero/postBox.h"

#include <algorithm>

#include "flow/pauseMenu.h"
#include "hero/GrabPickups.h"
#include "hero/playerStopper.h"
#include "hero/postBoxCounter.h"
#include "mobile/AchievementIds.h"
#include "mobile/DataSyncWatcher.h"
#include "mobile/PlayServiceControl.h"
#include "mobile/SavedGameData.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Graphic.h"

PLATFORM_REGISTER(postBox, platform::Behaviour,
                  FIELDS(pictureIndex, firstBox, lastBox, open, canOpen, canClose, letterOpen, disablePlayer,
                         countOpen, isEmpty, _isNear, _allUnlocked, envelope, envelopeAnim, myCloth,
                         dummyCloseBtnObj, myBackButton, postBoxMessage, myArrow, controlsGrp, letterBtnObj,
                         player, playerCamera, grabBox, eventSys, pause, bg),
                  ROUTINES(OpenSequence, CloseSequence), METHODS(Back))

using platform::Preferences;
using platform::TouchControls;
using Zorvik::SavedGameData;

void postBox::OnCreated() {
    // Looked up before OnStart, which switches this button off.
    letterBtnObj = GameObject::Find("LetterButton");
}

void postBox::OnStart() {
    player = GameObject::Find("Player");
    playerCamera = GameObject::Find("playerCamera");
    grabBox = GameObject::Find("grabBox");
    eventSys = GameObject::Find("EventSystem");
    pause = GameObject::Find("PauseMenu");
    bg = GameObject::Find("envelopeBG");
    const auto& names = SavedGameData::letterNames;
    // A wrong key only warns: the box still opens and still writes that key to the preferences.
    if (std::find(names.begin(), names.end(), pictureIndex) == names.end())
        Debug::Warning("postBox: \"" + pictureIndex + "\" is none of the twelve letters (\"oneOpen\" to " +
                           "\"twelveOpen\"); the record keeps no flag for it",
                       &gameObject());
    envelope->SetActive(false);
    myBackButton->SetActive(false);
    letterBtnObj->SetActive(false);
}

// OnUpdate calls this at the press, while this box's own letter is stored only 4 s into
// OpenSequence. With the eleven other letters stored the test is 11 > 10 and passes; with ten it
// is 10 > 10 and fails.
bool postBox::_unlockedAllOthers() {
    // A letter counts only when its key holds exactly 1, as every stored flag does.
    int stored = 0;
    for (const std::string& key : SavedGameData::letterNames)
        if (Preferences::GetInt(key) == 1) ++stored;
    return stored > 10;
}

void postBox::OnUpdate() {
    // 1.
    if (lastBox && isEmpty && _allUnlocked) {
        // Cleared first, so one press asks for the achievement at most once.
        _allUnlocked = false;
        const std::string id = Zorvik::AchievementIds::Of("ACH_ALL_POST");
        if (!id.empty()) Zorvik::Services::PlayServiceControl::unlockAchievement(id);
    }
    // 2.
    const float d = Vector3::Distance(player->transform().position(), transform().position());
    if (d < 3 && !open) {
        _isNear = true;
        // canOpen is false after the first opening, so a used box keeps the button hidden.
        letterBtnObj->SetActive(canOpen);
        if (TouchControls::GetButtonDown("Letter")) {
            open = true;
            letterBtnObj->SetActive(false);
            _allUnlocked = _unlockedAllOthers();
        }
    } else if (d >= 3 && _isNear) {
        // All boxes find the same button by name. Hiding it only on the way out, and not in every
        // distant frame, keeps far boxes from hiding it for the one the hero stands at.
        letterBtnObj->SetActive(false);
        _isNear = false;
    }
    // 3.
    if (disablePlayer) LockHero(true);
    // 4.
    if (open && canOpen) {
        platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_PostBox_Open",
                                                 playerCamera->transform().position());
        // Swapping the two flags makes this branch run for one frame only and arms the closing
        // branch.
        canOpen = false;
        canClose = true;
        StartRoutine("OpenSequence");
    } else if (!open && canClose) {
        // Must be cleared before CloseSequence frees the hero, or step 3 would lock him again in
        // the next frame.
        disablePlayer = false;
        canClose = false;
        StartRoutine("CloseSequence");
    }
    // 5.
    if (letterOpen && (TouchControls::GetButtonDown("Cancel") || TouchControls::GetButtonDown("Start") ||
                       platform::Input::GetMouseButtonUp(0)))
        open = false;
    // 6.
    if (firstBox && TouchControls::GetButtonDown("Start")) postBoxMessage->SetActive(false);
}

void postBox::Back() {
    open = false;
}

void postBox::LockHero(bool locked) {
    auto& stopper = player->Need<playerStopper>();
    stopper.disableInput = stopper.disableJump = stopper.disableShoot = locked;
}

void postBox::ShowBackground(bool shown) {
    for (auto* graphic : bg->GetComponents<platform::Graphic>())
        graphic->SetEnabled(shown);
}

Routine postBox::OpenSequence() {
    controlsGrp->SetActive(false);
    disablePlayer = true;
    if (firstBox) myArrow->SetActive(false);
    grabBox->Need<GrabPickups>().switchOnCursor = true;
    isEmpty = true;
    // Keeps the counter to one increment per box.
    if (countOpen) {
        countOpen = false;
        eventSys->Need<postBoxCounter>().postboxesOpened += 1;
    }
    pause->Need<pauseMenu>().disablePause = true;
    ShowBackground(true);
    envelope->SetActive(true);
    envelopeAnim->SetBool("open", true);
    co_await WaitSeconds(4);
    dummyCloseBtnObj->SetActive(true);
    // From here on OnUpdate accepts the closing input; the 4 s wait keeps an earlier press from
    // ending the opening.
    letterOpen = true;
    Preferences::SetInt(pictureIndex, 1);
    SavedGameData::unlockLetter(pictureIndex);
    Zorvik::DataSyncWatcher::Instance()->shouldSync = true;
}

// The hero is freed at once, while the rest follows the closing animation: the background goes
// after 0.5 s, and the envelope goes after 1.1 s, when pause and controls come back. The first box
// then shows its message from about 1.6 s to 6.6 s, unless "Start" hides it sooner.
Routine postBox::CloseSequence() {
    disablePlayer = false;
    dummyCloseBtnObj->SetActive(false);
    myCloth->SetActive(false);
    envelopeAnim->SetBool("open", false);
    LockHero(false);
    grabBox->Need<GrabPickups>().switchOnCursor = false;
    co_await WaitSeconds(0.5);
    ShowBackground(false);
    co_await WaitSeconds(0.6);
    envelope->SetActive(false);
    pause->Need<pauseMenu>().disablePause = false;
    controlsGrp->SetActive(true);
    co_await WaitSeconds(0.5);
    if (firstBox) {
        postBoxMessage->SetActive(true);
        co_await WaitSeconds(5);
        postBoxMessage->SetActive(false);
    }
}
