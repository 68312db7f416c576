#pragma once
#include <string>
#include <vector>

#include "platform/Prelude.h"

namespace platform {
class Text;
}

namespace Zorvik {

// Cycles `label` through `labelList`, one text a second; with an empty list it shows nothing.
class LoadingText : public Behaviour {
public:
    Ref<platform::Text> label;
    std::vector<std::string> labelList;
    int _labelIdx = 0;

    void OnCreated() override;
    Routine _updateLabel(float interval);
};

} // namespace Zorvik
