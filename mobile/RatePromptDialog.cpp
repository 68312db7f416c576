#include "mobile/RatePromptDialog.h"

#include "mobile/DetectEscapeKey.h"
#include "mobile/RegKeys.h"
#include "platform/input/TouchControls.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Application.h"
#include "platform/storage/Preferences.h"

PLATFORM_REGISTER(Zorvik::RatePromptDialog, platform::Behaviour, FIELDS(detector, OnClosed),
                  METHODS(show, onConfirmed, onCanceled, onPostpone))

namespace Zorvik {

using platform::Preferences;

std::string RatePromptDialog::RATE_URL() {
    auto* engine = platform::Engine::CurrentOrNull();
    return engine ? engine->project().Config("storeLink", "") : std::string();
}

void RatePromptDialog::show() {
    detector->_canDetect = false;
    gameObject().SetActive(true);
}

void RatePromptDialog::onConfirmed() {
    Preferences::SetInt(RegKeys::PromptForRating, 0);
    platform::Application::OpenURL(RATE_URL());
    close();
}

void RatePromptDialog::onCanceled() {
    Preferences::SetInt(RegKeys::PromptForRating, 0);
    close();
}

void RatePromptDialog::onPostpone() {
    Preferences::SetInt(RegKeys::PromptForRating, 1);
    Preferences::SetInt(RegKeys::RatePromptCounter, Random::Range(25, 40));
    close();
}

void RatePromptDialog::close() {
    gameObject().SetActive(false);
    detector->_canDetect = true;
    platform::InvokeBindings(OnClosed, *this, nullptr);
}

void RatePromptDialog::OnUpdate() {
    if (platform::TouchControls::GetButtonDown("Cancel")) onCanceled();
}

} // namespace Zorvik
