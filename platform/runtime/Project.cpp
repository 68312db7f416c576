/*
 * Reads project.json over built-in defaults and answers lookups in the result. Load changes only
 * the settings the file names and keeps the whole document in raw, where Config searches it later.
 * The read context carries the file and the current key, so the key is set before each read or
 * check that can fail.
 */
#include "platform/runtime/Project.h"

#include <filesystem>

#include "platform/core/Text.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/SceneLoader.h"

namespace platform {
namespace {
// The position is the layer number: "Water" is layer 4, and layer 3 has no name.
const char* kDefaultLayers[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
}

ProjectSettings ProjectSettings::Defaults() {
    ProjectSettings p;
    // There are 32 slots whatever the file says; an empty name marks an unnamed layer.
    p.layers.assign(32, "");
    for (size_t i = 0; i < std::size(kDefaultLayers); ++i)
        p.layers[i] = kDefaultLayers[i];
    p.tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
    return p;
}

ProjectSettings ProjectSettings::Load(const std::string& dataRoot) {
    ProjectSettings p = Defaults();
    p.dataRoot = dataRoot;
    const std::string file = dataRoot + "/project.json";
    // A missing file is no error: the defaults stand.
    if (!std::filesystem::exists(file)) return p;
    p.raw = SceneLoader::ParseFile(file);
    ReadContext ctx;
    ctx.file = file;
    if (!p.raw.is_object()) ctx.Fail("the project file must be a JSON object");
    if (p.raw.contains("physics")) {
        const Json& ph = p.raw["physics"];
        ctx.key = "physics.fixedStep";
        if (ph.contains("fixedStep")) Codec<double>::Read(p.fixedStep, ph["fixedStep"], ctx);
        // With a step of zero or less, the engine would run no fixed steps at all.
        if (p.fixedStep <= 0) ctx.Fail("must be above 0");
        ctx.key = "physics.gravity";
        if (ph.contains("gravity")) Codec<Vector3>::Read(p.gravity, ph["gravity"], ctx);
    }
    if (p.raw.contains("tags")) {
        ctx.key = "tags";
        std::vector<std::string> extra;
        Codec<std::vector<std::string>>::Read(extra, p.raw["tags"], ctx);
        // The file adds to the built-in tags and cannot remove them; repeating "Player" changes
        // nothing.
        for (auto& t : extra)
            if (std::find(p.tags.begin(), p.tags.end(), t) == p.tags.end()) p.tags.push_back(t);
    }
    if (p.raw.contains("layers")) {
        const Json& l = p.raw["layers"];
        ctx.key = "layers";
        if (!l.is_object()) ctx.Fail("expected an object of layer number to name");
        for (auto it = l.begin(); it != l.end(); ++it) {
            ctx.key = "layers." + it.key();
            bool number = false;
            const int index = ParseIntSaturating(it.key(), -1, &number);
            // Key "31" is the last one accepted, which keeps the index inside the 32 slots. The
            // code below relies on Fail not returning.
            if (!number || index < 0 || index > 31) ctx.Fail("layer keys are numbers 0 to 31");
            if (!it.value().is_string()) ctx.Fail("expected text");
            // Layers the file leaves out keep their default names.
            p.layers[static_cast<size_t>(index)] = it.value().get<std::string>();
        }
    }
    if (p.raw.contains("buildList")) {
        const Json& b = p.raw["buildList"];
        ctx.key = "buildList";
        if (!b.is_array()) ctx.Fail("expected a list");
        for (size_t i = 0; i < b.size(); ++i) {
            ctx.key = "buildList[" + std::to_string(i) + "]";
            const Json& e = b[i];
            if (!e.is_object() || !e.contains("index") || !e.contains("name") || !e.contains("file"))
                ctx.Fail("expected {\"index\", \"name\", \"file\"}");
            BuildEntry entry;
            Codec<int>::Read(entry.index, e["index"], ctx);
            Codec<std::string>::Read(entry.name, e["name"], ctx);
            Codec<std::string>::Read(entry.file, e["file"], ctx);
            // Scene files live under the data directory; a path that climbs out is refused.
            if (entry.file.find("..") != std::string::npos || (!entry.file.empty() && entry.file[0] == '/'))
                ctx.Fail("scene files are paths inside the data directory");
            p.buildList.push_back(entry);
        }
    }
    return p;
}

int ProjectSettings::LayerIndex(std::string_view name) const {
    return SceneLoader::LayerIndex(layers, name);
}

// An index out of range gives the same empty text as an unnamed layer.
std::string ProjectSettings::LayerName(int index) const {
    if (index < 0 || index >= static_cast<int>(layers.size())) return {};
    return layers[static_cast<size_t>(index)];
}

// The first match in list order wins, as duplicates are not refused on load. The pointer leads
// into buildList, so it lasts only while that list is unchanged.
const BuildEntry* ProjectSettings::FindScene(std::string_view nameOrFile) const {
    for (const auto& e : buildList)
        if (e.name == nameOrFile || e.file == nameOrFile) return &e;
    return nullptr;
}

const BuildEntry* ProjectSettings::FindScene(int buildIndex) const {
    for (const auto& e : buildList)
        if (e.index == buildIndex) return &e;
    return nullptr;
}

// Walks a dotted path down from "config": "a.b" takes member "a", then "b" inside it. A missing
// part, or a step into something that is not an object, gives the fallback.
std::string ProjectSettings::Config(std::string_view path, std::string_view fallback) const {
    if (!raw.contains("config")) return std::string(fallback);
    const Json* cur = &raw["config"];
    std::string_view rest = path;
    while (!rest.empty()) {
        auto dot = rest.find('.');
        // Without a further dot, this takes all the remaining text as the last part.
        std::string part(rest.substr(0, dot));
        if (!cur->is_object() || !cur->contains(part)) return std::string(fallback);
        cur = &(*cur)[part];
        if (dot == std::string_view::npos) break;
        // Nothing is left after a trailing dot, so "a." ends the loop and gives the value of "a".
        rest.remove_prefix(dot + 1);
    }
    // Text comes back without quotes and other values as JSON: true gives "true", and an empty
    // path gives the whole config object.
    if (cur->is_string()) return cur->get<std::string>();
    return cur->dump();
}

} // namespace platform
