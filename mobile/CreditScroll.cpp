/*
 * Shows and hides an animated credits roll and hands the back key over with it: show() lowers the
 * watcher's flag, and this component's own update then polls "Cancel" until hide() raises it.
 */
#include "mobile/CreditScroll.h"

#include "mobile/DetectEscapeKey.h"
#include "platform/anim/Animator.h"
#include "platform/input/TouchControls.h"

PLATFORM_REGISTER(Zorvik::CreditScroll, platform::Behaviour, FIELDS(animCtrl, detector), METHODS(show, hide))

namespace Zorvik {

void CreditScroll::show() {
    detector->_canDetect = false;
    gameObject().SetActive(true);
    animCtrl->Play(AnimationName);
}

void CreditScroll::hide() {
    gameObject().SetActive(false);
    detector->_canDetect = true;
}

void CreditScroll::OnUpdate() {
    if (platform::TouchControls::GetButtonDown("Cancel")) hide();
}

} // namespace Zorvik
