#pragma once
#include <string>
#include <string_view>

namespace Zorvik {

// The mobile game service's identifier of an achievement role, a configuration value
// ("config.achievements.<role>" in data/project.json). A missing one is logged and gives "".
class AchievementIds {
public:
    static std::string Of(std::string_view role);
};

} // namespace Zorvik
