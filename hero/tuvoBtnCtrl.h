#pragma once
#include "platform/Prelude.h"

// The on-screen dog button group on the hero: shown from the start once the dog has been met ("metTuvo"
// not 0), and on request by the dog-button zone and checkpoints.
class tuvoBtnCtrl : public Behaviour {
public:
    int metTuvo = 0;
    Ref<GameObject> tuvoBtnGrp;
    void OnStart() override;
    void showBtn();
};
