#pragma once
#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/core/Vector.h"

namespace platform {

struct BuildEntry {
    int index = 0;
    std::string name;
    std::string file; // relative to the data directory
};

// data/project.json: build list, tags, layers, physics settings, input bindings and configuration values.
// Modules read their own sections from `raw`.
struct ProjectSettings {
    std::string dataRoot; // directory holding project.json and scenes/
    Json raw = Json::object();
    double fixedStep = 0.02;
    Vector3 gravity{0.f, -9.81f, 0.f};
    std::vector<std::string> tags;
    std::vector<std::string> layers; // 32 names, "" for unnamed
    std::vector<BuildEntry> buildList;

    // Throws LoadError naming the file and key.
    static ProjectSettings Load(const std::string& dataRoot);
    // Project with defaults only, for tests that need no file.
    static ProjectSettings Defaults();
    int LayerIndex(std::string_view name) const; // -1 when unknown
    std::string LayerName(int index) const;
    const BuildEntry* FindScene(std::string_view nameOrFile) const;
    const BuildEntry* FindScene(int buildIndex) const;
    // A configuration value by dotted path under "config", or `fallback`.
    std::string Config(std::string_view path, std::string_view fallback = "") const;
};

} // namespace platform
