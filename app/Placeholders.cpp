/*
 * Counts the components whose registered type is marked as a placeholder and prints the tally as
 * one line.
 */
#include "app/Placeholders.h"

#include <ostream>
#include <vector>

#include "platform/core/TypeRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace corvel {

std::map<std::string, int> PlaceholdersInUse(platform::Engine& engine) {
    // A map keeps the names sorted, so the report doesn't depend on the order of the objects.
    std::map<std::string, int> found;
    const std::vector<platform::GameObject*>* lists[] = {&engine.objects(), &engine.templates()};
    for (const auto* list : lists)
        for (const platform::GameObject* g : *list)
            for (const auto& c : g->components())
                if (const platform::TypeInfo* t = c->Type(); t && t->placeholder) ++found[t->name];
    return found;
}

void ReportPlaceholders(platform::Engine& engine, const std::string& file, std::ostream& out) {
    const auto found = PlaceholdersInUse(engine);
    if (found.empty()) return;
    out << file << ": placeholder components (fields only; no behaviour yet):";
    // Only the first name is preceded by a bare space: one A and three B end the line with " A, B
    // x3".
    const char* separator = " ";
    for (const auto& [name, count] : found) {
        out << separator << name;
        if (count > 1) out << " x" << count;
        separator = ", ";
    }
    out << "\n";
}

} // namespace corvel
