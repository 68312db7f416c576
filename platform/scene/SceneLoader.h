#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"

namespace platform {

class Scene;

// Builds objects from a scene document in two passes: construct and set fields, then resolve references.
// Any error (unknown type or key, wrong value type, unresolved reference, duplicate id, malformed JSON)
// throws LoadError naming the file, the object path and the key, and leaves nothing behind.
class SceneLoader {
public:
    // Objects nested deeper than this are refused (the builder recurses once per level).
    static constexpr int kMaxObjectDepth = 256;
    struct Built {
        std::vector<std::unique_ptr<GameObject>> objects; // scene objects and templates, creation order
    };
    static Json ParseFile(const std::string& path);
    static Json ParseText(const std::string& text, const std::string& fileName);
    // `layerNames`: the project's layers, for objects that name theirs.
    static Built Build(const Json& document, const std::string& fileName, Scene& scene,
                       const std::vector<std::string>& layerNames);
    // The layer of that name, or -1.
    static int LayerIndex(const std::vector<std::string>& layerNames, std::string_view name);

private:
    struct Builder;
};

} // namespace platform
