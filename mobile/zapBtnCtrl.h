#pragma once
#include "platform/Prelude.h"

// The zap button group on the hero: shown at level start only beyond x = 2400 with the dog already met
// ("haveTuvo" 1), and on request by the meet-the-sister scene.
class zapBtnCtrl : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<GameObject> zapBtnGrp;

    void OnStart() override;
    void showBtn();
};
