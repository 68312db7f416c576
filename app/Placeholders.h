#pragma once
#include <iosfwd>
#include <map>
#include <string>

namespace platform {
class Engine;
}

namespace corvel {

// The placeholder component types (fields only; no behaviour yet) on the engine's objects and templates,
// by registered name, with how many components of each.
std::map<std::string, int> PlaceholdersInUse(platform::Engine& engine);

// For `corvel check`: one line naming the placeholder components the loaded scene `file` uses; nothing
// when it uses none.
void ReportPlaceholders(platform::Engine& engine, const std::string& file, std::ostream& out);

} // namespace corvel
