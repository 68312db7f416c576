#include "mobile/zapBtnCtrl.h"

#include "platform/storage/Preferences.h"

PLATFORM_REGISTER(zapBtnCtrl, platform::Behaviour, FIELDS(player, zapBtnGrp), METHODS(showBtn))

void zapBtnCtrl::OnStart() {
    player = GameObject::Find("Player");
    const bool show =
        player->transform().localPosition().x > 2400 && platform::Preferences::GetInt("haveTuvo", 0) == 1;
    zapBtnGrp->SetActive(show);
}

// Called from a cut-scene's step: a missing group must not end it.
void zapBtnCtrl::showBtn() {
    if (zapBtnGrp) zapBtnGrp->SetActive(true);
}
