#pragma once
#include "platform/Prelude.h"

// Moves the user interface's selection to the first element of a menu page as it opens, so that
// controller navigation starts there.
class selectedSwitch : public Behaviour {
public:
    Ref<GameObject> mainFirst;
    Ref<GameObject> controlsFirst;
    Ref<GameObject> galleryFirst;
    Ref<GameObject> optionsFirst;

    void mainMenu();
    void ControlsMenu();
    void galleryMenu();
    void OptionsMenu();
};
