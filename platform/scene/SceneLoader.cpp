/*
 * Turns a parsed scene document into a list of owned objects, or throws at the first error. Build
 * makes one Builder and walks the document depth first: each object is created, linked to its
 * parent and given its components before its children are built. A field that refers to another
 * object may name one not built yet, so it queues a Pending entry, and Resolve looks these up once
 * both lists are done. The steps share the Builder's object list, id map and queue, so one Builder
 * serves one document.
 */
#include "platform/scene/SceneLoader.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "platform/core/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// BuildObject refuses a key outside this set, so a misspelt key is an error instead of being
// ignored. A new key needs both an entry here and code there that reads it.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name",  "tag",        "layer",    "active", "position",       "rotation",
    "scale", "components", "children", "id",     "keepAcrossLoads"};

// A reference met while fields are read, kept until the whole document is built. It carries its
// own file, object path and key because a failure shows up long after that field was read.
struct Pending {
    std::string file, objectPath, key;
    std::string path;
    std::function<bool(GameObject*)> assign;
    std::string want;
    const std::vector<std::unique_ptr<GameObject>>* scope = nullptr;
};

// "A/B/.../Y/Z" for a long path.
std::string ShortPath(const std::string& path) {
    std::vector<size_t> slashes;
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i] == '/') slashes.push_back(i);
    // Fewer than four slashes return the path whole. "A/B/C/D/E/F" has five, so it is cut at the
    // second and the second last: "A/B/.../E/F".
    if (slashes.size() < 4) return path;
    return path.substr(0, slashes[1]) + "/..." + path.substr(slashes[slashes.size() - 2]);
}

} // namespace

struct SceneLoader::Builder {
    std::string file;
    Scene& scene;
    const std::vector<std::string>& layerNames;
    std::vector<std::unique_ptr<GameObject>> objects; // creation order, children after their parent
    std::vector<Pending> pending;
    std::map<std::string, GameObject*, std::less<>> ids;

    // Joins the parts that aren't empty, as in "level.json: Door/Handle: layer: layer must be 0 to
    // 31". It doesn't return, so callers go on as if the check held.
    [[noreturn]] void Fail(const std::string& path, const std::string& key, const std::string& why) {
        std::string msg = file;
        if (!path.empty()) msg += ": " + path;
        if (!key.empty()) msg += ": " + key;
        throw LoadError(msg + ": " + why);
    }

    int LayerOf(const Json& j, const std::string& path) {
        if (j.is_number_integer()) {
            std::optional<int> l = NumberAs<int>(j);
            if (!l || *l < 0 || *l > 31) Fail(path, "layer", "layer must be 0 to 31");
            return *l;
        }
        if (j.is_string()) {
            int l = LayerIndex(layerNames, j.get<std::string>());
            if (l < 0) Fail(path, "layer", "unknown layer \"" + j.get<std::string>() + "\"");
            return l;
        }
        Fail(path, "layer", "expected a layer number or name");
    }

    GameObject* BuildObject(const Json& j, Transform* parent, const std::string& parentPath, bool asTemplate,
                            int depth) {
        // Roots come in at depth 1, so level 256 is still built and 257 fails. This object's name
        // isn't read yet, hence the parent's path in the message.
        if (depth > kMaxObjectDepth)
            Fail(ShortPath(parentPath), "children",
                 "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        if (!j.is_object()) Fail(parentPath, "", "an object must be a JSON object");
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (name.empty()) Fail(path.empty() ? "(unnamed)" : path, "name", "every object needs a name");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kObjectKeys.count(it.key())) Fail(path, it.key(), "unknown key");

        auto owned = std::make_unique<GameObject>();
        GameObject* g = owned.get();
        g->name = name;
        g->template_ = asTemplate;
        g->scene_ = &scene;
        // Stored before the children are built, which gives the parent-first order. `g` stays
        // valid as the list grows, since only the unique_ptr moves.
        objects.push_back(std::move(owned));
        ReadContext ctx;
        ctx.file = file;
        ctx.objectPath = path;

        if (j.contains("tag")) {
            if (!j["tag"].is_string()) Fail(path, "tag", "expected text");
            g->tag = j["tag"].get<std::string>();
        }
        if (j.contains("layer")) g->layer = LayerOf(j["layer"], path);
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) Fail(path, "active", "expected true or false");
            g->activeSelf_ = j["active"].get<bool>();
        }
        if (j.contains("keepAcrossLoads")) {
            if (!j["keepAcrossLoads"].is_boolean()) Fail(path, "keepAcrossLoads", "expected true or false");
            g->keptAcrossLoads_ = j["keepAcrossLoads"].get<bool>();
        }
        if (j.contains("id")) {
            if (!j["id"].is_string()) Fail(path, "id", "expected text");
            std::string id = j["id"].get<std::string>();
            if (!ids.emplace(id, g).second) Fail(path, "id", "duplicate id \"" + id + "\"");
        }
        Transform& t = g->transform();
        if (parent) {
            t.parent_ = parent;
            parent->children_.push_back(&t);
        }
        // Each key goes into the context first so that a failing read names it; an absent one
        // leaves the transform's initial value.
        ctx.key = "position";
        if (j.contains("position")) Codec<Vector3>::Read(t.localPosition_, j["position"], ctx);
        ctx.key = "rotation";
        if (j.contains("rotation")) Codec<Quaternion>::Read(t.localRotation_, j["rotation"], ctx);
        ctx.key = "scale";
        if (j.contains("scale")) Codec<Vector3>::Read(t.localScale_, j["scale"], ctx);

        if (j.contains("components")) {
            const Json& comps = j["components"];
            if (!comps.is_array()) Fail(path, "components", "expected a list");
            for (size_t i = 0; i < comps.size(); ++i)
                BuildComponent(*g, comps[i], path, i);
        }
        if (j.contains("children")) {
            const Json& kids = j["children"];
            if (!kids.is_array()) Fail(path, "children", "expected a list");
            for (const Json& k : kids)
                BuildObject(k, &t, path, asTemplate, depth + 1);
        }
        return g;
    }

    // The component joins its object before its fields are read, so a read finds the owner set and
    // a throw leaves the component owned.
    void BuildComponent(GameObject& g, const Json& j, const std::string& path, size_t index) {
        std::string where = "components[" + std::to_string(index) + "]";
        if (!j.is_object()) Fail(path, where, "a component must be a JSON object");
        if (!j.contains("type") || !j["type"].is_string())
            Fail(path, where + ".type", "missing component type");
        std::string typeName = j["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info) Fail(path, where + ".type", "unknown component type \"" + typeName + "\"");
        if (!info->factory) Fail(path, where + ".type", "\"" + typeName + "\" can't be placed in a scene");
        std::unique_ptr<Component> c = info->factory();
        Component* raw = c.get();
        raw->owner_ = &g;
        raw->executionOrder_ = info->executionOrder;
        g.components_.push_back(std::move(c));
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            ReadContext ctx;
            ctx.file = file;
            ctx.objectPath = path;
            ctx.key = typeName + "." + key;
            if (key == "enabled") {
                if (!it.value().is_boolean()) ctx.Fail("expected true or false");
                raw->enabled_ = it.value().get<bool>();
                continue;
            }
            const FieldInfo* f = info->FindField(key);
            // A key with no registered field is offered to the component itself; only its refusal
            // makes the key an error.
            if (!f) {
                if (raw->WriteExtra(key, it.value())) continue;
                Fail(path, typeName + "." + key, "unknown key");
            }
            // Lets a read put off a reference. The strings are captured by value, since `ctx`
            // lasts for one key.
            ctx.deferRef = [this, file = file, path, k = ctx.key](const std::string& refPath,
                                                                  std::function<bool(GameObject*)> assign,
                                                                  std::string want) {
                pending.push_back(Pending{file, path, k, refPath, std::move(assign), std::move(want)});
            };
            f->read(*raw, it.value(), ctx);
        }
    }

    // This file's objects by name, made once all are built: its roots (scene objects first, then
    // templates, each in file order) and the first object of each name at any depth.
    std::unordered_map<std::string_view, std::vector<GameObject*>> rootsByName;
    std::unordered_map<std::string_view, GameObject*> firstByName;

    // The maps' keys are views into the objects' names, so no object may be renamed or freed
    // between this and the last lookup.
    void IndexNames() {
        for (int pass = 0; pass < 2; ++pass)
            for (auto& o : objects)
                if (!o->transform().parent() && o->template_ == (pass == 1))
                    rootsByName[o->name].push_back(o.get());
        // An entry already there is kept: with A/Lamp built before B/Lamp, "Lamp" means the one
        // under A.
        for (auto& o : objects)
            firstByName.try_emplace(o->name, o.get());
    }

    // Returns null when an id is unknown: a "#" reference is looked up by id alone and never falls
    // back to names.
    GameObject* Lookup(const std::string& refPath) {
        if (!refPath.empty() && refPath[0] == '#') {
            auto it = ids.find(std::string_view(refPath).substr(1));
            return it == ids.end() ? nullptr : it->second;
        }
        // A path from a root of this file (scene objects first, then templates), then any object of this
        // file by name, then objects already in the world.
        auto slash = refPath.find('/');
        // Without a slash this is the whole text. For "Door/Handle/Knob" it is "Door", and Find
        // below gets "Handle/Knob".
        const std::string_view rootName = std::string_view(refPath).substr(0, slash);
        if (auto it = rootsByName.find(rootName); it != rootsByName.end())
            for (GameObject* o : it->second) {
                if (slash == std::string::npos) return o;
                // Roots may share a name, so one that lacks the rest of the path is passed over
                // and the next is tried.
                if (Transform* t = o->transform().Find(std::string_view(refPath).substr(slash + 1)))
                    return &t->gameObject();
            }
        // Only a plain name may match below the roots; a path that found nothing above goes
        // straight to the world.
        if (slash == std::string::npos)
            if (auto it = firstByName.find(refPath); it != firstByName.end()) return it->second;
        return FindByPathForRef(refPath);
    }

    // Runs after both lists are built, so a reference may point forward, or from a scene object to
    // a template. The name maps are made only if something is queued.
    void Resolve() {
        if (pending.empty()) return;
        IndexNames();
        for (auto& p : pending) {
            GameObject* g = Lookup(p.path);
            if (!g) Fail(p.objectPath, p.key, "no object at \"" + p.path + "\"");
            if (!p.assign(g)) Fail(p.objectPath, p.key, "\"" + p.path + "\" has no " + p.want);
        }
    }
};

// Same layout as Builder::Fail, for readers that have just the context; with no file the message
// starts with "value".
void ReadContext::Fail(std::string_view why) const {
    std::string msg = file.empty() ? std::string("value") : file;
    if (!objectPath.empty()) msg += ": " + objectPath;
    if (!key.empty()) msg += ": " + key;
    throw LoadError(msg + ": " + std::string(why));
}

Json SceneLoader::ParseText(const std::string& text, const std::string& fileName) {
    return ParseJson(text, fileName);
}

Json SceneLoader::ParseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path + ": can't open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseText(ss.str(), path);
}

// Empty entries are skipped, so an empty name gives -1 even if a layer is unnamed; with duplicates
// the lowest index wins.
int SceneLoader::LayerIndex(const std::vector<std::string>& layerNames, std::string_view name) {
    for (size_t i = 0; i < layerNames.size(); ++i)
        if (!layerNames[i].empty() && layerNames[i] == name) return static_cast<int>(i);
    return -1;
}

SceneLoader::Built SceneLoader::Build(const Json& document, const std::string& fileName, Scene& scene,
                                      const std::vector<std::string>& layerNames) {
    Builder b{fileName, scene, layerNames, {}, {}, {}, {}, {}};
    if (!document.is_object()) b.Fail("", "", "a scene must be a JSON object");
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "scene" && it.key() != "objects" && it.key() != "templates")
            b.Fail("", it.key(), "unknown key");
    // Without this key the scene keeps the name it came in with.
    if (document.contains("scene")) {
        if (!document["scene"].is_string()) b.Fail("", "scene", "expected text");
        scene.name = document["scene"].get<std::string>();
    }
    // On failure the builder's objects are freed here, before any callback ran: nothing stays.
    if (document.contains("objects")) {
        if (!document["objects"].is_array()) b.Fail("", "objects", "expected a list");
        for (const Json& o : document["objects"])
            b.BuildObject(o, nullptr, "", false, 1);
    }
    if (document.contains("templates")) {
        if (!document["templates"].is_array()) b.Fail("", "templates", "expected a list");
        for (const Json& o : document["templates"])
            b.BuildObject(o, nullptr, "", true, 1);
    }
    b.Resolve();
    // Moving the vector hands over the pointers and leaves the objects where they are, so parent
    // links and resolved references stay valid.
    return Built{std::move(b.objects)};
}

} // namespace platform
