/*
 * Opens the prompt on "Cancel" if the flag is up now and was up when the previous update ended.
 */
#include "mobile/DetectEscapeKey.h"

#include "platform/input/TouchControls.h"

PLATFORM_REGISTER(Zorvik::DetectEscapeKey, platform::Behaviour, FIELDS(promptObj, _canDetect),
                  METHODS(toggle, onPromptClosed))

namespace Zorvik {

void DetectEscapeKey::OnCreated() {
    wasOn_ = _canDetect;
}

void DetectEscapeKey::OnUpdate() {
    if (_canDetect && wasOn_ && platform::TouchControls::GetButtonDown("Cancel")) {
        promptObj->SetActive(true);
        _canDetect = false;
    }
    // Copied after the test: turned on before update N, the watcher first answers at N+1.
    wasOn_ = _canDetect;
}

void DetectEscapeKey::toggle(bool turnOn) {
    _canDetect = turnOn;
}

void DetectEscapeKey::onPromptClosed(bool) {
    _canDetect = true;
}

} // namespace Zorvik
