/*
 * Looks up an identifier in the project configuration under a key built from the role.
 */
#include "mobile/AchievementIds.h"

#include "platform/Prelude.h"
#include "platform/runtime/Engine.h"

namespace Zorvik {

std::string AchievementIds::Of(std::string_view role) {
    const std::string key = "achievements." + std::string(role);
    auto* engine = platform::Engine::CurrentOrNull();
    std::string id = engine ? engine->project().Config(key, "") : std::string();
    // Without a current engine the id is empty too, so this error is also logged then.
    if (id.empty())
        Debug::Error("data/project.json: config." + key + " is missing; achievement not unlocked");
    return id;
}

} // namespace Zorvik
