/*
 * Polls the key every frame and asks to quit on the press, not while it is held.
 */
#include "flow/QuitScript.h"

#include "platform/input/Input.h"
#include "platform/services/Application.h"

PLATFORM_REGISTER(QuitScript, platform::Behaviour)

void QuitScript::OnUpdate() {
    if (platform::Input::GetKeyDown(platform::KeyCode::Escape)) platform::Application::Quit();
}
