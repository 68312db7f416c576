/*
 * Logs Time::deltaTime() from both callbacks under different labels, so step length and frame time
 * can be compared.
 */
#include "flow/updatefixedupdate.h"

#include <string>

PLATFORM_REGISTER(updatefixedupdate, platform::Behaviour)

void updatefixedupdate::OnStep() {
    Debug::Info("FixedUpdate time: " + std::to_string(Time::deltaTime()));
}

void updatefixedupdate::OnUpdate() {
    Debug::Info("Update time: " + std::to_string(Time::deltaTime()));
}
