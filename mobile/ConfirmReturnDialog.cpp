/*
 * Hides the dialog and turns the back-key watcher on again for either answer; a yes then quits
 * through one of two menus.
 */
#include "mobile/ConfirmReturnDialog.h"

#include "flow/StartGameMenu.h"
#include "flow/pauseMenu.h"
#include "mobile/DetectEscapeKey.h"
#include "platform/input/TouchControls.h"

PLATFORM_REGISTER(Zorvik::ConfirmReturnDialog, platform::Behaviour,
                  FIELDS(detector, backToMainMenu, inGameMenu, mainMenu), METHODS(onConfirmed, onCanceled))

namespace Zorvik {

void ConfirmReturnDialog::onConfirmed() {
    gameObject().SetActive(false);
    detector->_canDetect = true;
    // Only the menu chosen by the flag is used, so the other reference may stay unset.
    if (backToMainMenu)
        inGameMenu->Quit();
    else
        mainMenu->Quit();
}

void ConfirmReturnDialog::onCanceled() {
    gameObject().SetActive(false);
    detector->_canDetect = true;
}

void ConfirmReturnDialog::OnUpdate() {
    if (platform::TouchControls::GetButtonDown("Cancel")) onCanceled();
}

} // namespace Zorvik
