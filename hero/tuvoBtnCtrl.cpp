#include "hero/tuvoBtnCtrl.h"

#include "platform/storage/Preferences.h"

PLATFORM_REGISTER(tuvoBtnCtrl, platform::Behaviour, FIELDS(metTuvo, tuvoBtnGrp), METHODS(showBtn))

void tuvoBtnCtrl::OnStart() {
    metTuvo = platform::Preferences::GetInt("metTuvo", 0);
    tuvoBtnGrp->SetActive(metTuvo != 0);
}

// Called from other components' callbacks (checkpoints): a missing group must not end theirs.
void tuvoBtnCtrl::showBtn() {
    if (tuvoBtnGrp) tuvoBtnGrp->SetActive(true);
}
