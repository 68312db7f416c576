#pragma once
#include "platform/Prelude.h"

namespace platform {
class Animator;
}

namespace Zorvik {

class DetectEscapeKey;

// The title's credits: show() rolls them with the back-key watcher off; hide(), or the back key, puts
// them away and the watcher on again.
class CreditScroll : public Behaviour {
public:
    static constexpr const char* AnimationName = "creditRoll";
    Ref<platform::Animator> animCtrl;
    Ref<DetectEscapeKey> detector;

    void OnUpdate() override;
    void show();
    void hide();
};

} // namespace Zorvik
