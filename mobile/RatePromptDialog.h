#pragma once
#include <string>
#include <vector>

#include "platform/Prelude.h"
#include "platform/ui/EventBinding.h"

namespace Zorvik {

class DetectEscapeKey;

// The dialog that asks the player to rate the app, shown by the title's countdown: rate now (opens the
// store page), never, or later (asks again after 25 to 39 further title visits). Closing raises
// `OnClosed` and turns the back-key watcher on again.
class RatePromptDialog : public Behaviour {
public:
    Ref<DetectEscapeKey> detector;
    std::vector<platform::EventBinding> OnClosed;

    // The app's store page: the configuration value "storeLink" of data/project.json.
    static std::string RATE_URL();

    void OnUpdate() override;
    void show();
    void onConfirmed();
    void onCanceled();
    void onPostpone();

private:
    void close();
};

} // namespace Zorvik
