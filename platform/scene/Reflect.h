/*
 * Describes C++ types at run time so that scenes can fill, save and copy their fields and call
 * their members by name. A Codec converts one value type; lists, references and reflected structs
 * build on the codecs of their parts. TypeBuilder wraps the codecs and member pointers of a
 * component type in type-erased functions and stores them in its TypeRegistry entry. The macros at
 * the end turn a one-line registration into a chain of TypeBuilder calls that runs during static
 * initialisation.
 */
#pragma once
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/JsonRead.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Vector.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/DispatchOrder.h"
#include "platform/scene/Routine.h"

namespace platform {

class GameObject;
class Component;

struct ReadContext {
    std::string file;
    std::string objectPath;
    // Grows on the way down: a list adds an index and a struct adds a field name, so `speed` in
    // the third entry of `items` is reported as "items[2].speed".
    std::string key;
    // Called for references; `assign` receives the object the path names (or null for null) and returns
    // false when that object has nothing of the wanted type. When empty, references resolve at once.
    std::function<void(const std::string& path, std::function<bool(GameObject*)> assign, std::string want)>
        deferRef;
    // Must not return: the codecs use the value they were checking right after the call, such as
    // an empty optional.
    [[noreturn]] void Fail(std::string_view why) const;
};

struct WriteContext {};

struct CopyContext {
    // Maps objects and components of the original tree onto the copy's.
    std::map<uint32_t, ObjectId> remap;
    // An id outside the copied tree is returned unchanged, so the copy goes on pointing at the
    // same outside object. The map is keyed by index alone, so the full id must also resolve
    // before it is swapped.
    ObjectId Map(ObjectId id) const {
        auto it = remap.find(id.index);
        return it != remap.end() && Object::Resolve(id) ? it->second : id;
    }
};

std::string ObjectPathOf(const Object* o);
GameObject* FindByPathForRef(const std::string& path); // scene objects, then templates
Component* FirstComponentOfType(GameObject* g, const std::type_info& type, bool (*isA)(Component*));

// Field codecs: read from JSON, write to JSON, copy (with reference remapping).
template <class T, class = void> struct Codec;

// True for types that have a member named Reflect; it selects the struct codec further down.
template <class T>
concept Reflectable = requires {
    T::Reflect;
};

// Kept apart from the integers, although bool is an integral type, so that only true and false are
// accepted and 0 or 1 is refused.
template <> struct Codec<bool> {
    static constexpr const char* name = "bool";
    static void Read(bool& v, const Json& j, const ReadContext& c) {
        if (!j.is_boolean()) c.Fail("expected true or false");
        v = j.get<bool>();
    }
    static Json Write(const bool& v) { return v; }
    static void Copy(bool& d, const bool& s, const CopyContext&) { d = s; }
};

template <class T> struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* name = "int";
    static void Read(T& v, const Json& j, const ReadContext& c) {
        std::optional<T> n = NumberAs<T>(j);
        // NumberAs gives nothing for a value that T cannot take, and NumberProblem words the
        // reason. The field is assigned only after this check, so a failed read leaves it as it
        // was.
        if (!n) c.Fail(NumberProblem<T>(j));
        v = *n;
    }
    static Json Write(const T& v) { return v; }
    static void Copy(T& d, const T& s, const CopyContext&) { d = s; }
};

template <class T> struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* name = "number";
    static void Read(T& v, const Json& j, const ReadContext& c) {
        std::optional<T> n = NumberAs<T>(j);
        if (!n) c.Fail(NumberProblem<T>(j));
        v = *n;
    }
    static Json Write(const T& v) { return v; }
    static void Copy(T& d, const T& s, const CopyContext&) { d = s; }
};

// Enums read as their underlying number.
template <class T> struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* name = "enum";
    static void Read(T& v, const Json& j, const ReadContext& c) {
        std::underlying_type_t<T> u{};
        // Goes through the codec of the underlying type, so its checks apply. Whether the number
        // matches a named enumerator is not checked.
        Codec<std::underlying_type_t<T>>::Read(u, j, c);
        v = static_cast<T>(u);
    }
    static Json Write(const T& v) { return static_cast<std::underlying_type_t<T>>(v); }
    static void Copy(T& d, const T& s, const CopyContext&) { d = s; }
};

template <> struct Codec<std::string> {
    static constexpr const char* name = "text";
    static void Read(std::string& v, const Json& j, const ReadContext& c) {
        if (!j.is_string()) c.Fail("expected text");
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
    static void Copy(std::string& d, const std::string& s, const CopyContext&) { d = s; }
};

void ReadFloats(const Json& j, const ReadContext& c, float* out, size_t minCount, size_t maxCount,
                const char* what);

template <> struct Codec<Vector2> {
    static constexpr const char* name = "Vector2";
    static void Read(Vector2& v, const Json& j, const ReadContext& c) {
        ReadFloats(j, c, &v.x, 2, 2, "[x, y]");
    }
    static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
    static void Copy(Vector2& d, const Vector2& s, const CopyContext&) { d = s; }
};

template <> struct Codec<Vector3> {
    static constexpr const char* name = "Vector3";
    static void Read(Vector3& v, const Json& j, const ReadContext& c) {
        // Two numbers are enough: [3, 4] gives (3, 4, 0), because ReadFloats leaves the third
        // default alone.
        float f[3] = {0, 0, 0};
        ReadFloats(j, c, f, 2, 3, "[x, y, z]");
        v = Vector3(f[0], f[1], f[2]);
    }
    static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
    static void Copy(Vector3& d, const Vector3& s, const CopyContext&) { d = s; }
};

// Written as Euler degrees [x, y, z] or as components [x, y, z, w].
template <> struct Codec<Quaternion> {
    static constexpr const char* name = "Quaternion";
    static void Read(Quaternion& v, const Json& j, const ReadContext& c) {
        float f[4] = {0, 0, 0, 1};
        ReadFloats(j, c, f, 3, 4, "[x, y, z] degrees or [x, y, z, w]");
        // The array's length picks the form. Three numbers are degrees; four are raw components
        // and are normalized, so [0, 0, 0, 2] becomes (0, 0, 0, 1).
        v = j.size() == 3 ? Quaternion::Euler(f[0], f[1], f[2])
                          : Quaternion{f[0], f[1], f[2], f[3]}.normalized();
    }
    // Writes the four-number form, which reads back without a detour through Euler angles.
    static Json Write(const Quaternion& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void Copy(Quaternion& d, const Quaternion& s, const CopyContext&) { d = s; }
};

template <> struct Codec<Color> {
    static constexpr const char* name = "Color";
    static void Read(Color& v, const Json& j, const ReadContext& c) {
        // Alpha starts at 1, so [1, 0, 0] reads as opaque red.
        float f[4] = {0, 0, 0, 1};
        ReadFloats(j, c, f, 3, 4, "[r, g, b] or [r, g, b, a]");
        v = Color(f[0], f[1], f[2], f[3]);
    }
    static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static void Copy(Color& d, const Color& s, const CopyContext&) { d = s; }
};

template <> struct Codec<Rect> {
    static constexpr const char* name = "Rect";
    static void Read(Rect& v, const Json& j, const ReadContext& c) {
        float f[4] = {0, 0, 0, 0};
        ReadFloats(j, c, f, 4, 4, "[x, y, width, height]");
        v = Rect(f[0], f[1], f[2], f[3]);
    }
    static Json Write(const Rect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
    static void Copy(Rect& d, const Rect& s, const CopyContext&) { d = s; }
};

// A reference: an object path ("Player/FloorChecks") or null. A reference to a component names the
// object; the first component of the field's type on it is taken.
template <class T> struct Codec<Ref<T>> {
    static constexpr const char* name = "reference";
    // Defined further down, after IsComponentOf, which it uses.
    static void Read(Ref<T>& v, const Json& j, const ReadContext& c);
    static Json Write(const Ref<T>& v) {
        T* p = v.get();
        // A reference whose target is gone is written as null, just like one that was never set.
        return p ? Json(ObjectPathOf(p)) : Json(nullptr);
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CopyContext& ctx) {
        // Works on the id and not the pointer, so that a reference into the copied tree is turned
        // to the matching object of the copy.
        d = Ref<T>::FromId(ctx.Map(s.id()));
    }
};

template <class T> struct Codec<std::vector<T>> {
    static constexpr const char* name = "list";
    static void Read(std::vector<T>& v, const Json& j, const ReadContext& c) {
        if (!j.is_array()) c.Fail("expected a list");
        v.clear();
        // Sized once before any element is read. A deferred reference keeps the address of its
        // element, and growing the list step by step would move the elements away from under it.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Each element gets its own context, so its index does not leak into the key of the
            // next one.
            ReadContext ci = c;
            ci.key = c.key + "[" + std::to_string(i) + "]";
            Codec<T>::Read(v[i], j[i], ci);
        }
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v)
            a.push_back(Codec<T>::Write(e));
        return a;
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CopyContext& ctx) {
        d.resize(s.size());
        // Copies element by element through the codec instead of assigning the list, so references
        // inside it are remapped too.
        for (size_t i = 0; i < s.size(); ++i)
            Codec<T>::Copy(d[i], s[i], ctx);
    }
};

// Plain structs describe their fields with `static void Reflect(StructFields<S>& f) { f("a", &S::a); }`.
template <class S> struct StructFields {
    // One field of S with its type erased, so that fields of different types fit in one list.
    struct Entry {
        std::string name;
        std::function<void(S&, const Json&, const ReadContext&)> read;
        std::function<Json(const S&)> write;
        std::function<void(S&, const S&, const CopyContext&)> copy;
    };
    std::vector<Entry> entries;
    // Captures the member pointer by value. M is deduced from it, which picks the codec at compile
    // time; a field type without a codec does not compile.
    template <class M> void operator()(const char* n, M S::*member) {
        entries.push_back(Entry{
            n, [member](S& s, const Json& j, const ReadContext& c) { Codec<M>::Read(s.*member, j, c); },
            [member](const S& s) { return Codec<M>::Write(s.*member); },
            [member](S& d, const S& s, const CopyContext& c) { Codec<M>::Copy(d.*member, s.*member, c); }});
    }
    static const StructFields& Get() {
        // Built on first use and shared from then on, so S::Reflect runs once per struct type.
        static const StructFields f = [] {
            StructFields f;
            S::Reflect(f);
            return f;
        }();
        return f;
    }
};

template <Reflectable S> struct Codec<S> {
    static constexpr const char* name = "object";
    static void Read(S& v, const Json& j, const ReadContext& c) {
        if (!j.is_object()) c.Fail("expected an object");
        const auto& fields = StructFields<S>::Get();
        // Walks the keys of the JSON and not the fields: a field that is not mentioned keeps its
        // present value, and a key that matches no field is an error.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const typename StructFields<S>::Entry* e = nullptr;
            for (const auto& f : fields.entries)
                if (f.name == it.key()) e = &f;
            ReadContext ci = c;
            // Extended before the check, so that the failure names the unknown key itself.
            ci.key = c.key + "." + it.key();
            if (!e) ci.Fail("unknown key");
            e->read(v, it.value(), ci);
        }
    }
    static Json Write(const S& v) {
        Json o = Json::object();
        for (const auto& f : StructFields<S>::Get().entries)
            o[f.name] = f.write(v);
        return o;
    }
    // Touches only the fields that Reflect lists; the others in the destination stay as they are.
    static void Copy(S& d, const S& s, const CopyContext& c) {
        for (const auto& f : StructFields<S>::Get().entries)
            f.copy(d, s, c);
    }
};

// Passed as a plain function pointer, which lets FirstComponentOfType test for T without being a
// template itself.
template <class T> bool IsComponentOf(Component* c) {
    return dynamic_cast<T*>(c) != nullptr;
}

template <class T> void Codec<Ref<T>>::Read(Ref<T>& v, const Json& j, const ReadContext& c) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) c.Fail("expected an object path or null");
    // The address of the field is captured, and a deferred call writes through it later. The
    // object or list that holds the field must therefore not move or go away before the references
    // are resolved.
    Ref<T>* target = &v;
    auto assign = [target](GameObject* g) -> bool {
        if (!g) {
            target->reset();
            return true;
        }
        // For GameObject or one of its bases the named object itself is the target. For other
        // types a component is searched for, and false reports that the object has none.
        if constexpr (std::is_same_v<T, GameObject> || std::is_base_of_v<T, GameObject>) {
            *target = Ref<T>(static_cast<T*>(g));
            return true;
        } else {
            Component* comp = FirstComponentOfType(g, typeid(T), &IsComponentOf<T>);
            if (!comp) return false;
            *target = Ref<T>(dynamic_cast<T*>(comp));
            return true;
        }
    };
    std::string want =
        std::is_same_v<T, GameObject> ? "an object" : std::string("a component of the field's type");
    // With deferral a path may name an object that does not exist yet. Without it the object must
    // be there now, and either kind of miss fails at once.
    if (c.deferRef) {
        c.deferRef(j.get<std::string>(), assign, want);
    } else {
        GameObject* g = FindByPathForRef(j.get<std::string>());
        if (!g) c.Fail("no object at \"" + j.get<std::string>() + "\"");
        if (!assign(g)) c.Fail("\"" + j.get<std::string>() + "\" has no " + want);
    }
}

// Builds a type's registration: fields, routines, callable methods, execution order.
template <class T> class TypeBuilder {
public:
    using Self = T;
    // info_ is the registry's own entry, so each chained call takes effect immediately. A name
    // such as "platform::Door" is stored as "Door" and registered under both forms; a name without
    // a namespace is registered once.
    TypeBuilder(std::string_view name, TypeInfo* base) : info_(TypeRegistry::Entry(typeid(T))) {
        std::string full(name);
        auto pos = full.rfind("::");
        info_.name = pos == std::string::npos ? full : full.substr(pos + 2);
        info_.base = base;
        // Checked at compile time, because `new T()` would not compile for an abstract type or one
        // without a default constructor. Such types can be registered but get no factory here.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T> &&
                      std::is_base_of_v<Component, T>)
            info_.factory = [] { return std::unique_ptr<Component>(new T()); };
        TypeRegistry::AddName(info_.name, info_);
        if (info_.name != full) TypeRegistry::AddName(full, info_);
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            // A callback not declared anywhere below Behaviour names Behaviour's own member.
            using B = void (Behaviour::*)();
            // Collects one bit for each phase the type handles, so a type that declares just
            // OnUpdate gets the Update bit alone. A callback inherited from a class between
            // Behaviour and T counts as well.
            unsigned mask = 0;
            if (!std::is_same_v<decltype(&T::OnStep), B>) mask |= PhaseBit(DispatchPhase::Step);
            if (!std::is_same_v<decltype(&T::OnUpdate), B>) mask |= PhaseBit(DispatchPhase::Update);
            if (!std::is_same_v<decltype(&T::OnLateUpdate), B>) mask |= PhaseBit(DispatchPhase::LateUpdate);
            if (!std::is_same_v<decltype(&T::OnGuiPass), B>) mask |= PhaseBit(DispatchPhase::Gui);
            info_.callbackMask = mask;
        }
    }
    // Each stored function casts the Object down to T without a check, so it must be given an
    // object that really is a T. The other functions stored by this class rely on the same rule.
    template <class M> TypeBuilder& Field(const char* name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<M>::name;
        f.read = [member](Object& o, const Json& j, ReadContext& c) {
            Codec<M>::Read(static_cast<T&>(o).*member, j, c);
        };
        f.write = [member](const Object& o, const WriteContext&) {
            return Codec<M>::Write(static_cast<const T&>(o).*member);
        };
        f.copy = [member](Object& d, const Object& s, const CopyContext& c) {
            Codec<M>::Copy(static_cast<T&>(d).*member, static_cast<const T&>(s).*member, c);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    TypeBuilder& RoutineNamed(const char* name, Routine (T::*fn)()) {
        // Registering the same name again replaces the earlier entry. Calling the stored function
        // hands the Routine to the caller, who has to run it.
        info_.routines[name] = [fn](Object& o) { return (static_cast<T&>(o).*fn)(); };
        return *this;
    }
    TypeBuilder& Method(const char* name, void (T::*fn)()) {
        // The number is the count of arguments; the JSON passed in is ignored here.
        info_.methods[name] =
            MethodInfo{name, 0, [fn](Object& o, const Json&) { (static_cast<T&>(o).*fn)(); }};
        return *this;
    }
    // The argument type is decayed, so a method taking `const std::string&` gets a local
    // std::string that is read from the JSON and lives until the call returns.
    template <class A> TypeBuilder& Method(const char* name, void (T::*fn)(A)) {
        using Arg = std::decay_t<A>;
        info_.methods[name] = MethodInfo{name, 1, [fn](Object& o, const Json& j) {
                                             Arg a{};
                                             // deferRef stays empty, so a reference argument
                                             // resolves at once. It has to, since the local it is
                                             // read into is gone after the call.
                                             ReadContext c;
                                             c.key = "argument";
                                             Codec<Arg>::Read(a, j, c);
                                             (static_cast<T&>(o).*fn)(a);
                                         }};
        return *this;
    }
    // Undoes the factory the constructor may have set, for a type that could be created by name
    // but must not be.
    TypeBuilder& NoFactory() {
        info_.factory = nullptr;
        return *this;
    }
    TypeBuilder& Order(int order) {
        info_.executionOrder = order;
        return *this;
    }
    TypeBuilder& Placeholder() {
        info_.placeholder = true;
        return *this;
    }
    // Runs statements in the middle of a call chain, which is how one FIELDS group can register
    // many fields inside a single expression.
    template <class Fn> TypeBuilder& Apply(Fn&& fn) {
        fn(*this);
        return *this;
    }
    // Ends the chain with a value, so that it can initialise the static bool of the registration
    // macro.
    bool Done() { return true; }

private:
    TypeInfo& info_;
};

// The address is kept as the `base` of derived types, so the entry has to stay where it is.
template <class T> TypeInfo* TypeOf() {
    return &TypeRegistry::Entry(typeid(T));
}

} // namespace platform

// --- registration macros -------------------------------------------------------------------------
#define PLATFORM_PARENS ()
// Makes the preprocessor scan its argument again and again. Each level passes it four times
// through the next, 4 * 4 * 4 * 4 = 256 innermost passes, which bounds the length of a list for
// PLATFORM_FOR_EACH.
#define PLATFORM_EXPAND(...)                                                                                 \
    PLATFORM_EXPAND4(PLATFORM_EXPAND4(PLATFORM_EXPAND4(PLATFORM_EXPAND4(__VA_ARGS__))))
#define PLATFORM_EXPAND4(...)                                                                                \
    PLATFORM_EXPAND3(PLATFORM_EXPAND3(PLATFORM_EXPAND3(PLATFORM_EXPAND3(__VA_ARGS__))))
#define PLATFORM_EXPAND3(...)                                                                                \
    PLATFORM_EXPAND2(PLATFORM_EXPAND2(PLATFORM_EXPAND2(PLATFORM_EXPAND2(__VA_ARGS__))))
#define PLATFORM_EXPAND2(...)                                                                                \
    PLATFORM_EXPAND1(PLATFORM_EXPAND1(PLATFORM_EXPAND1(PLATFORM_EXPAND1(__VA_ARGS__))))
#define PLATFORM_EXPAND1(...) __VA_ARGS__
#define PLATFORM_FOR_EACH(macro, ...)                                                                        \
    __VA_OPT__(PLATFORM_EXPAND(PLATFORM_FOR_EACH_HELPER(macro, __VA_ARGS__)))
// Handles the first item and leaves the rest for a later scan. The separate PLATFORM_PARENS delays
// the next call; written directly, the macro would be inside its own expansion and would not
// expand again. For (m, x, y) the result is m(x) m(y).
#define PLATFORM_FOR_EACH_HELPER(macro, a1, ...)                                                             \
    macro(a1) __VA_OPT__(PLATFORM_FOR_EACH_AGAIN PLATFORM_PARENS(macro, __VA_ARGS__))
#define PLATFORM_FOR_EACH_AGAIN() PLATFORM_FOR_EACH_HELPER

// The member's C++ name becomes its name in scenes, so renaming the member changes what scene
// files must say. `b` and `S` come from the lambda that FIELDS, ROUTINES or METHODS puts around
// it.
#define PLATFORM_FIELD_ONE(f) b.Field(#f, &S::f);
#define PLATFORM_ROUTINE_ONE(f) b.RoutineNamed(#f, &S::f);
#define PLATFORM_METHOD_ONE(f) b.Method(#f, &S::f);

// Inside PLATFORM_REGISTER: the component's fields, routines that others start or stop by name, and
// methods that scene buttons and messages may call.
#define FIELDS(...)                                                                                          \
    .Apply([](auto& b) {                                                                                     \
        using S = typename std::decay_t<decltype(b)>::Self;                                                  \
        PLATFORM_FOR_EACH(PLATFORM_FIELD_ONE, __VA_ARGS__)                                                   \
    })
#define ROUTINES(...)                                                                                        \
    .Apply([](auto& b) {                                                                                     \
        using S = typename std::decay_t<decltype(b)>::Self;                                                  \
        PLATFORM_FOR_EACH(PLATFORM_ROUTINE_ONE, __VA_ARGS__)                                                 \
    })
#define METHODS(...)                                                                                         \
    .Apply([](auto& b) {                                                                                     \
        using S = typename std::decay_t<decltype(b)>::Self;                                                  \
        PLATFORM_FOR_EACH(PLATFORM_METHOD_ONE, __VA_ARGS__)                                                  \
    })
#define ORDER(n) .Order(n)
// Inside PLATFORM_REGISTER: the type is a placeholder, fields only with no behaviour yet.
#define PLACEHOLDER() .Placeholder()

#define PLATFORM_CONCAT_(a, b) a##b
// The extra step expands the arguments before they are pasted. Pasting directly would use the word
// __COUNTER__ itself, and every registration in a file would get the same variable name.
#define PLATFORM_CONCAT(a, b) PLATFORM_CONCAT_(a, b)

// Returns its sixth argument. With two groups A and B the list is A, B, G5, G4, G3, G2, G1, whose
// sixth entry is G2; the names thus count backwards, and five groups are the limit.
#define PLATFORM_PICK_GROUPS(_1, _2, _3, _4, _5, N, ...) N
#define PLATFORM_GROUPS(...)                                                                                 \
    PLATFORM_PICK_GROUPS(__VA_ARGS__, PLATFORM_G5, PLATFORM_G4, PLATFORM_G3, PLATFORM_G2, PLATFORM_G1, )     \
    (__VA_ARGS__)
// These place the groups side by side without commas. Each group expands to a call that begins
// with a dot, so together they continue the TypeBuilder chain.
#define PLATFORM_G1(a) a
#define PLATFORM_G2(a, b) a b
#define PLATFORM_G3(a, b, c) a b c
#define PLATFORM_G4(a, b, c, d) a b c d
#define PLATFORM_G5(a, b, c, d, e) a b c d e

// One line per component type, in its .cpp:
//   PLATFORM_REGISTER(lifeControl, platform::Behaviour, FIELDS(dieFall, respawnPos), ROUTINES(Footsteps))
#define PLATFORM_REGISTER(Type, Base, ...)                                                                   \
    namespace {                                                                                              \
    [[maybe_unused]] const bool PLATFORM_CONCAT(registered_, __COUNTER__) =                                  \
        ::platform::TypeBuilder<Type>(#Type, ::platform::TypeOf<Base>())                                     \
            __VA_OPT__(PLATFORM_GROUPS(__VA_ARGS__))                                                         \
                .Done();                                                                                     \
    }
