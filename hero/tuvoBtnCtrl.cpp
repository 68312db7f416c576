#include "hero/tuvoBtnCtrl.h"

PLATFORM_REGISTER(tuvoBtnCtrl, platform::Behaviour, FIELDS(metTuvo, tuvoBtnGrp), METHODS(showBtn))

void tuvoBtnCtrl::showBtn() {
    if (tuvoBtnGrp) tuvoBtnGrp->SetActive(true);
}
