#pragma once
#include "platform/Prelude.h"

// A holder of twelve letter flags and an object that nothing reads; no behaviour.
class pictureCollection : public Behaviour {
public:
    bool gotOne = false, gotTwo = false, gotThree = false, gotFour = false, gotFive = false, gotSix = false,
         gotSeven = false, gotEight = false, gotNine = false, gotTen = false, gotEleven = false,
         gotTwelve = false;
    Ref<GameObject> pictures;
};
