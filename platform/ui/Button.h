#pragma once
#include <functional>
#include <vector>

#include "platform/ui/EventBinding.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
public:
    std::vector<EventBinding> onClick;
    // Listeners added from code, called after the scene's bindings.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void Click(); // live and interactable only

private:
    std::vector<std::function<void()>> listeners_;
};

} // namespace platform
