#include "mobile/LoadingText.h"

#include "platform/ui/Text.h"

PLATFORM_REGISTER(Zorvik::LoadingText, platform::Behaviour, FIELDS(label, labelList, _labelIdx))

namespace Zorvik {

void LoadingText::OnCreated() {
    StopAllRoutines();
    StartRoutine("_updateLabel", _updateLabel(1.f));
}

Routine LoadingText::_updateLabel(float interval) {
    // An empty list has nothing to show and no length to cycle by.
    if (labelList.empty()) {
        label->text.clear();
        co_return;
    }
    for (;;) {
        // The index is scene data: one outside the list starts it from the top.
        if (_labelIdx < 0 || static_cast<size_t>(_labelIdx) >= labelList.size()) _labelIdx = 0;
        label->text = labelList[static_cast<size_t>(_labelIdx)];
        co_await WaitSeconds(interval);
        _labelIdx = (_labelIdx + 1) % static_cast<int>(labelList.size());
    }
}

} // namespace Zorvik
