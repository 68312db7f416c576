/*
 * Four parallel handlers, each passing the reference set for its page to UiEvents::SetSelected;
 * they share no state and can run in any order. References and handlers alike are registered by
 * name.
 */
#include "flow/selectedSwitch.h"

#include "platform/ui/UiEvents.h"

PLATFORM_REGISTER(selectedSwitch, platform::Behaviour,
                  FIELDS(mainFirst, controlsFirst, galleryFirst, optionsFirst),
                  METHODS(mainMenu, ControlsMenu, galleryMenu, OptionsMenu))

using platform::UiEvents;

void selectedSwitch::mainMenu() {
    UiEvents::SetSelected(mainFirst.get());
}

void selectedSwitch::ControlsMenu() {
    UiEvents::SetSelected(controlsFirst.get());
}

void selectedSwitch::galleryMenu() {
    UiEvents::SetSelected(galleryFirst.get());
}

void selectedSwitch::OptionsMenu() {
    UiEvents::SetSelected(optionsFirst.get());
}
