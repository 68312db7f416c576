/*
 * Polls the levitation controller's mouse flag every frame and shows exactly one of the two
 * instruction objects, so a change during play shows at once.
 */
#include "flow/instructionSwitcher.h"

#include "hero/GrabPickups.h"

PLATFORM_REGISTER(instructionSwitcher, platform::Behaviour, FIELDS(mouseInstructions, controllerInstructions))

void instructionSwitcher::OnStart() {
    grabBox_ = GameObject::Find("grabBox");
}

void instructionSwitcher::OnUpdate() {
    const bool mouse = grabBox_->Need<GrabPickups>().useMouse;
    mouseInstructions->SetActive(mouse);
    controllerInstructions->SetActive(!mouse);
}
