#pragma once
#include "platform/Prelude.h"

class pauseMenu;
class StartGameMenu;

namespace Zorvik {

class DetectEscapeKey;

// The back key's confirmation: yes leaves the level for the title (`backToMainMenu`) or closes the app;
// no, or the back key again, closes it. Either way the watcher is on again.
class ConfirmReturnDialog : public Behaviour {
public:
    Ref<DetectEscapeKey> detector;
    bool backToMainMenu = true;
    Ref<pauseMenu> inGameMenu;
    Ref<StartGameMenu> mainMenu;

    void OnUpdate() override;
    void onConfirmed();
    void onCanceled();
};

} // namespace Zorvik
