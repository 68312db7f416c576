/*
 * Shows the button group at once and stores 1, which tuvoBtnCtrl reads at its next start.
 */
#include "hero/showTuvoBtn.h"

#include "hero/tuvoBtnCtrl.h"
#include "platform/physics/Collider.h"
#include "platform/storage/Preferences.h"

PLATFORM_REGISTER(showTuvoBtn, platform::Behaviour)

void showTuvoBtn::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Player")) return;
    other.gameObject().Need<tuvoBtnCtrl>().showBtn();
    platform::Preferences::SetInt("metTuvo", 1);
}
