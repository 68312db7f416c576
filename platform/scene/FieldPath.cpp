/*
 * Turns a dotted text path into a read or a write of one live value, with JSON as the exchange
 * form. Both directions split the path into object, component, field and remainder, search the
 * current Lifecycle's objects, then choose between the transform, the object's own properties and
 * a component's registered fields. A read fetches the whole field and then walks the remainder
 * inside the JSON. A write takes whole fields, and a remainder is accepted only if the component's
 * WriteExtra claims it.
 */
#include "platform/scene/FieldPath.h"

#include "platform/core/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

// These are copies, not views. The lengths of object and component are used again later to find
// where the field starts in the full path.
struct Split {
    std::string object, component, field, rest;
};

// Cuts at the first two dots, so an object name that contains a dot can't be addressed.
// "Root/Door.Light.colors[2].r" gives object "Root/Door", component "Light", field "colors" and
// rest "[2].r". The rest keeps its leading '.' or '[' because Descend chooses its step by that
// character.
bool SplitPath(std::string_view path, Split& s, std::string& error) {
    auto d1 = path.find('.');
    if (d1 == std::string_view::npos) {
        error = "expected OBJECT.Component.field";
        return false;
    }
    auto d2 = path.find('.', d1 + 1);
    if (d2 == std::string_view::npos) {
        error = "expected OBJECT.Component.field";
        return false;
    }
    s.object = std::string(path.substr(0, d1));
    s.component = std::string(path.substr(d1 + 1, d2 - d1 - 1));
    std::string_view tail = path.substr(d2 + 1);
    auto cut = tail.find_first_of(".[");
    s.field = std::string(tail.substr(0, cut));
    s.rest = cut == std::string_view::npos ? "" : std::string(tail.substr(cut));
    return true;
}

// Follows ".key" and "[i]" into a JSON value.
bool Descend(Json& value, std::string_view rest, std::string& error) {
    // Each pass takes one step off the front of rest and replaces value with the child it names.
    // On failure value is left at the last step reached, which is why Read passes a local and not
    // the caller's output.
    while (!rest.empty()) {
        if (rest[0] == '.') {
            rest.remove_prefix(1);
            auto cut = rest.find_first_of(".[");
            std::string key(rest.substr(0, cut));
            if (!value.is_object() || !value.contains(key)) {
                error = "no \"" + key + "\" in the value";
                return false;
            }
            // The child lives inside value, so it is copied out before value is overwritten.
            Json next = value[key];
            value = std::move(next);
            rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut);
        } else if (rest[0] == '[') {
            auto close = rest.find(']');
            if (close == std::string_view::npos) {
                error = "unclosed [";
                return false;
            }
            size_t i = 0;
            try {
                // Empty or non-numeric brackets throw here and end as "bad index". "[-1]" wraps to
                // a huge number instead and fails the range check below.
                i = std::stoul(std::string(rest.substr(1, close - 1)));
            } catch (...) {
                error = "bad index";
                return false;
            }
            if (!value.is_array() || i >= value.size()) {
                error = "index out of range";
                return false;
            }
            Json next = value[i];
            value = std::move(next);
            rest.remove_prefix(close + 1);
        } else {
            // Reached when plain text follows a bracket, as in "[0]x".
            error = "bad path";
            return false;
        }
    }
    return true;
}

Json V3(const Vector3& v) {
    return Codec<Vector3>::Write(v);
}

} // namespace

// Unlike GameObject::Find, this ignores the active state and passes over only objects being
// removed. A plain name matches at any depth, and the first in the Lifecycle's order wins. A name
// with a slash must start at a root; the text after the first slash goes to Transform::Find, and
// if that finds nothing the next root of the same name is tried.
GameObject* FieldPath::FindAnyObject(std::string_view objectPath) {
    const Lifecycle& e = Lifecycle::Current();
    auto slash = objectPath.find('/');
    std::string_view rootName = objectPath.substr(0, slash);
    for (GameObject* g : e.objects()) {
        if (g->isRemoving()) continue;
        if (slash == std::string_view::npos) {
            if (g->name == objectPath) return g;
            continue;
        }
        if (g->transform().parent() || g->name != rootName) continue;
        if (Transform* t = g->transform().Find(objectPath.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// For built-in properties and registered fields, out is assigned only after the whole path has
// resolved. ReadExtra is handed out itself.
bool FieldPath::Read(std::string_view path, Json& out, std::string& error) {
    Split s;
    if (!SplitPath(path, s, error)) return false;
    GameObject* g = FindAnyObject(s.object);
    if (!g) {
        error = "no object \"" + s.object + "\"";
        return false;
    }
    Json value;
    // These two lowercase words are matched before any component lookup, so they never reach
    // GetComponent.
    if (s.component == "transform") {
        const Transform& t = g->transform();
        if (s.field == "position")
            value = V3(t.position());
        else if (s.field == "localPosition")
            value = V3(t.localPosition());
        else if (s.field == "rotation")
            value = Codec<Quaternion>::Write(t.rotation());
        else if (s.field == "localRotation")
            value = Codec<Quaternion>::Write(t.localRotation());
        else if (s.field == "eulerAngles")
            value = V3(t.eulerAngles());
        else if (s.field == "localEulerAngles")
            value = V3(t.localEulerAngles());
        else if (s.field == "localScale")
            value = V3(t.localScale());
        else if (s.field == "parent")
            value = t.parent() ? Json(t.parent()->gameObject().Path()) : Json(nullptr);
        else {
            error = "transform has no \"" + s.field + "\"";
            return false;
        }
    } else if (s.component == "gameObject") {
        if (s.field == "activeSelf")
            value = g->activeSelf();
        else if (s.field == "activeInHierarchy")
            value = g->activeInHierarchy();
        else if (s.field == "tag")
            value = g->tag;
        else if (s.field == "layer")
            value = g->layer;
        else if (s.field == "name")
            value = g->name;
        else {
            error = "gameObject has no \"" + s.field + "\"";
            return false;
        }
    } else {
        // The name of a registered base type matches too. The first match is used, so a second
        // component of the same type can't be reached by path.
        Component* c = g->GetComponent(s.component);
        if (!c) {
            error = "\"" + s.object + "\" has no " + s.component;
            return false;
        }
        const TypeInfo* t = c->Type();
        const FieldInfo* f = t ? t->FindField(s.field) : nullptr;
        // A registered field takes precedence over the built-in "enabled", and ReadExtra is asked
        // only when neither fits.
        if (f) {
            value = f->write(*c, WriteContext{});
        } else if (s.field == "enabled") {
            value = c->enabled();
        } else {
            // The 2 covers the two dots: for "Door.Light.color.r" the tail starts at 4 + 5 + 2 =
            // 11 and is "color.r". The component gets the sub-path as well, so Descend is not run
            // on its answer.
            std::string tail(path.substr(s.object.size() + s.component.size() + 2));
            if (c->ReadExtra(tail, out)) return true;
            error = s.component + " has no field \"" + s.field + "\"";
            return false;
        }
    }
    if (!Descend(value, s.rest, error)) return false;
    out = std::move(value);
    return true;
}

// Changes go through setters where the object has side effects to run: activeSelf through
// SetActive, enabled through SetEnabled. Tag and layer are plain members and are decoded in place.
bool FieldPath::Write(std::string_view path, const Json& value, std::string& error) {
    Split s;
    if (!SplitPath(path, s, error)) return false;
    GameObject* g = FindAnyObject(s.object);
    if (!g) {
        error = "no object \"" + s.object + "\"";
        return false;
    }
    // "transform.position.x" is refused here; the whole position has to be written. Even a
    // registered field with a sub-path goes to WriteExtra and not to the field's own reader.
    if (!s.rest.empty()) {
        // A component may accept a sub-path of values it exposes itself (an animator's parameters).
        Component* c = s.component == "transform" || s.component == "gameObject"
                           ? nullptr
                           : g->GetComponent(s.component);
        if (c && c->WriteExtra(path.substr(s.object.size() + s.component.size() + 2), value)) return true;
        error = "only whole fields can be written";
        return false;
    }
    ReadContext ctx;
    ctx.file = "input";
    ctx.objectPath = s.object;
    ctx.key = std::string(path);
    try {
        if (s.component == "transform") {
            Transform& t = g->transform();
            // Values are decoded into these locals first, and the comma runs the setter only after
            // the decode returns. A LoadError therefore leaves the transform as it was.
            Vector3 v;
            Quaternion q;
            if (s.field == "position")
                Codec<Vector3>::Read(v, value, ctx), t.SetPosition(v);
            else if (s.field == "localPosition")
                Codec<Vector3>::Read(v, value, ctx), t.SetLocalPosition(v);
            else if (s.field == "rotation")
                Codec<Quaternion>::Read(q, value, ctx), t.SetRotation(q);
            else if (s.field == "eulerAngles")
                Codec<Vector3>::Read(v, value, ctx), t.SetEulerAngles(v);
            else if (s.field == "localScale")
                Codec<Vector3>::Read(v, value, ctx), t.SetLocalScale(v);
            else {
                // localRotation, localEulerAngles and parent can be read but end up here on a
                // write.
                error = "transform has no writable \"" + s.field + "\"";
                return false;
            }
            return true;
        }
        if (s.component == "gameObject") {
            if (s.field == "activeSelf") {
                bool b = false;
                Codec<bool>::Read(b, value, ctx);
                g->SetActive(b);
            } else if (s.field == "tag") {
                Codec<std::string>::Read(g->tag, value, ctx);
            } else if (s.field == "layer") {
                Codec<int>::Read(g->layer, value, ctx);
            } else {
                // name and activeInHierarchy are readable only; the second is derived from
                // activeSelf and the parents.
                error = "gameObject has no writable \"" + s.field + "\"";
                return false;
            }
            return true;
        }
        Component* c = g->GetComponent(s.component);
        if (!c) {
            error = "\"" + s.object + "\" has no " + s.component;
            return false;
        }
        const TypeInfo* t = c->Type();
        const FieldInfo* f = t ? t->FindField(s.field) : nullptr;
        if (f) {
            f->read(*c, value, ctx);
            return true;
        }
        if (s.field == "enabled") {
            bool b = false;
            Codec<bool>::Read(b, value, ctx);
            c->SetEnabled(b);
            return true;
        }
        // A path with a remainder has already returned above, so the tail here is just the field
        // name.
        std::string tail(path.substr(s.object.size() + s.component.size() + 2));
        if (c->WriteExtra(tail, value)) return true;
        error = s.component + " has no field \"" + s.field + "\"";
        return false;
    } catch (const LoadError& e) {
        // Only LoadError becomes a reason for the caller; other exception types pass through.
        error = e.what();
        return false;
    }
}

} // namespace platform
