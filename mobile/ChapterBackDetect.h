#pragma once
#include "platform/Prelude.h"

class StartGameMenu;

namespace Zorvik {

// On the title's chapter select group, so active only while it shows: the back key closes it.
class ChapterBackDetect : public Behaviour {
public:
    Ref<StartGameMenu> menu;

    void OnUpdate() override;
};

} // namespace Zorvik
