#pragma once
#include <set>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/ui/PointerReceiver.h"

namespace platform {

// A UI element that holds a named button of the on-screen controls layer down while any pointer that went
// down on it stays down. Registered while enabled; disabling it lets go.
class OnScreenButton : public Behaviour, public PointerReceiver {
public:
    std::string buttonName;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    int handle_ = 0;
    std::set<int> pointers_; // pressing it now
};

} // namespace platform
