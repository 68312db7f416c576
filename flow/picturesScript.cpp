/*
 * Reads the twelve stored letter values once at start, then lets a matching flag empty the box.
 * The picture follows the box's isEmpty every frame, so it also shows when other code empties the
 * box.
 */
#include "flow/picturesScript.h"

#include "hero/postBox.h"
#include "mobile/SavedGameData.h"
#include "platform/storage/Preferences.h"

PLATFORM_REGISTER(picturesScript, platform::Behaviour,
                  FIELDS(myPicture, myPostBox, one, two, three, four, five, six, seven, eight, nine, ten,
                         eleven, twelve, oneOpen, twoOpen, threeOpen, fourOpen, fiveOpen, sixOpen, sevenOpen,
                         eightOpen, nineOpen, tenOpen, elevenOpen, twelveOpen))

using S = picturesScript;

// Both tables and SavedGameData::letterNames share one index and must keep the same order: k = 2
// means three, threeOpen and the third name.
const std::array<bool S::*, 12> picturesScript::flags_ = {&S::one,  &S::two, &S::three,  &S::four,
                                                          &S::five, &S::six, &S::seven,  &S::eight,
                                                          &S::nine, &S::ten, &S::eleven, &S::twelve};
const std::array<int S::*, 12> picturesScript::read_ = {
    &S::oneOpen,   &S::twoOpen,   &S::threeOpen, &S::fourOpen, &S::fiveOpen,   &S::sixOpen,
    &S::sevenOpen, &S::eightOpen, &S::nineOpen,  &S::tenOpen,  &S::elevenOpen, &S::twelveOpen};

void picturesScript::OnStart() {
    for (size_t k = 0; k < read_.size(); ++k)
        this->*read_[k] = platform::Preferences::GetInt(Zorvik::SavedGameData::letterNames[k]);
}

void picturesScript::OnUpdate() {
    postBox& box = myPostBox->Need<postBox>();
    for (size_t k = 0; k < flags_.size(); ++k)
        if (this->*flags_[k] && this->*read_[k] == 1) {
            // With five set and fiveOpen read as 1, k = 4 gets here once; the reset below keeps
            // later frames from forcing the box empty again.
            box.isEmpty = true;
            this->*read_[k] = 0; // once
        }
    myPicture->SetActive(box.isEmpty);
}
