#pragma once
#include "platform/Prelude.h"

// The on-screen dog button group on the hero. For now it only holds its fields and shows the group on
// request; its start-up rule is grown by a later change.
class tuvoBtnCtrl : public Behaviour {
public:
    int metTuvo = 0;
    Ref<GameObject> tuvoBtnGrp;
    void showBtn();
};
