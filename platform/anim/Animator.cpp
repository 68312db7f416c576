/*
 * Runs a state machine per controller layer and turns the outcome into the object's local position
 * and rotation. Play and CrossFade only leave a request on a layer; the next Advance takes it up,
 * moves the clocks, finishes fades or picks a transition, and poses the object at the end.
 * RunIKPass then clears the IK goals and lets the object's behaviours fill them in again.
 * Parameters and layer states exist only after Build, so the methods that change them call it
 * first. A controller without layers gets a single layer that remembers the requested name and
 * counts time.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/AnimationModule.h"
#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace platform {

void Animator::LiveChanged(bool live) {
    AnimationModule::LiveChanged(*this, live);
}

void Animator::Attached() {
    // Building here reports controller errors early and fills the parameters for the const
    // getters, which cannot build on demand.
    Build();
}

// Works once; parameters or layers added to the controller afterwards are not picked up. It also
// edits the controller in place, clearing badly ordered keys and erasing unusable transitions, so
// the per-frame code can rely on what is left.
void Animator::Build() {
    if (built_) return;
    built_ = true;
    for (const auto& p : controller.parameters) {
        if (p.type != "bool" && p.type != "float" && p.type != "int" && p.type != "trigger") {
            Debug::Error("Animator parameter \"" + p.name + "\" has unknown type \"" + p.type + "\"", this);
            continue;
        }
        params_[p.name] = Param{p.type, p.value};
    }
    layers_.clear();
    // One default layer stands in, so layer 0 exists after Build even for an empty controller.
    // Other methods recognise this mode by controller.layers being empty.
    if (controller.layers.empty()) {
        layers_.push_back(LayerRun{});
        return;
    }
    for (size_t i = 0; i < controller.layers.size(); ++i) {
        auto& def = controller.layers[i];
        // The negated comparison also rejects a time that is not a number. Equal times pass, so
        // keys at 0, 0.5, 0.5 and 1 are accepted and make a jump at 0.5. A state that loses its
        // keys falls back to its fixed pose, if it has one.
        for (auto& st : def.states)
            for (size_t k = 1; k < st.keys.size(); ++k)
                if (!(st.keys[k].time >= st.keys[k - 1].time)) {
                    Debug::Error("Animator state \"" + st.name + "\": key " + std::to_string(k) +
                                     " comes before the key ahead of it; its keys are ignored",
                                 this);
                    st.keys.clear();
                    break;
                }
        LayerRun run;
        run.weight = i == 0 ? 1.f : def.weight; // the base layer always counts fully
        layers_.push_back(run);
        int layer = static_cast<int>(i);
        // Without a named default the first state starts. The index is -1 when the layer has no
        // states or the name is not found, and the layer then stays without a state until a
        // request gives it one.
        int start =
            def.defaultState.empty() ? (def.states.empty() ? -1 : 0) : FindState(layer, def.defaultState);
        if (!def.defaultState.empty() && start < 0)
            Debug::Error("Animator layer " + std::to_string(i) + ": no default state \"" + def.defaultState +
                             "\"",
                         this);
        layers_[i].state = start;
        // A transition with neither a condition nor an exit time would fire every frame.
        std::erase_if(def.transitions, [&](const AnimatorTransition& t) {
            bool bad = t.conditions.empty() && !t.hasExitTime;
            // Dropping unknown names here means the lookup of the target in Advance cannot fail.
            // The source name "any" stands for whichever state is current, so it is not looked up.
            bool unknown = FindState(layer, t.to) < 0 || (t.from != "any" && FindState(layer, t.from) < 0);
            if (bad)
                Debug::Error("Animator transition " + t.from + " -> " + t.to +
                                 " has no condition and no exit time",
                             this);
            else if (unknown)
                Debug::Error("Animator transition " + t.from + " -> " + t.to + " names an unknown state",
                             this);
            return bad || unknown;
        });
    }
}

// --- parameters ----------------------------------------------------------------------------------------
Animator::Param* Animator::FindParam(std::string_view name, const char* type, bool warn) {
    // Setters may be called before the component is attached, so the parameters are built on
    // demand. A null type accepts any parameter; otherwise the type must match exactly, so
    // SetFloat on an "int" parameter warns and changes nothing.
    Build();
    auto it = params_.find(name);
    if (it == params_.end()) {
        if (warn) Debug::Warning("Animator parameter \"" + std::string(name) + "\" does not exist", this);
        return nullptr;
    }
    if (type && it->second.type != type) {
        if (warn)
            Debug::Warning("Animator parameter \"" + std::string(name) + "\" is a " + it->second.type +
                               ", not a " + type,
                           this);
        return nullptr;
    }
    return &it->second;
}

const Animator::Param* Animator::FindParam(std::string_view name) const {
    // Unlike the other overload this one neither builds nor compares types, so GetFloat can read
    // an "int" parameter and GetBool can tell whether a trigger is raised.
    auto it = params_.find(name);
    if (it == params_.end()) {
        Debug::Warning("Animator parameter \"" + std::string(name) + "\" does not exist", this);
        return nullptr;
    }
    return &it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = FindParam(name, "bool", true)) p->value = value ? 1.f : 0.f;
}
bool Animator::GetBool(std::string_view name) const {
    auto* p = FindParam(name);
    return p && p->value != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = FindParam(name, "float", true)) p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
    auto* p = FindParam(name);
    return p ? p->value : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    // Values of every type share one float, so large integers are rounded: 16777217 reads back as
    // 16777216.
    if (auto* p = FindParam(name, "int", true)) p->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    auto* p = FindParam(name);
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetTrigger(std::string_view name) {
    // The trigger stays raised over any number of frames until a transition that tests it fires or
    // ResetTrigger lowers it.
    if (auto* p = FindParam(name, "trigger", true)) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = FindParam(name, "trigger", true)) p->value = 0;
}

// --- states ----------------------------------------------------------------------------------------------
int Animator::FindState(int layer, std::string_view name) const {
    // An invalid layer gives the same -1 as a missing name. When names repeat within a layer, the
    // first state wins.
    if (layer < 0 || layer >= static_cast<int>(controller.layers.size())) return -1;
    const auto& states = controller.layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Expects -1 or an index obtained from FindState for the same layer; -1 gives null, which callers
// treat as a layer without a state.
const AnimatorStateDef* Animator::StateDef(int layer, int state) const {
    if (state < 0 || layer < 0 || layer >= static_cast<int>(controller.layers.size())) return nullptr;
    return &controller.layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

// Each layer holds one request, so a second call before the next Advance replaces the first. A
// negative layer means searching from layer 0 upward and using the first that has the state. A
// normalizedTime that is not a number means no start was given: the start becomes 0 and keepTime
// lets a state that is already playing go on.
bool Animator::Enqueue(std::string_view state, int layer, float duration, float normalizedTime) {
    Build();
    if (layer >= static_cast<int>(layers_.size())) {
        Debug::Warning("Animator has no layer " + std::to_string(layer), this);
        return false;
    }
    // With no states to look up, any name is accepted and recorded with index -1; the fade
    // duration is dropped.
    if (controller.layers.empty()) {
        auto& r = layers_[0].request;
        r = Request{true,
                    -1,
                    std::string(state),
                    0,
                    std::isnan(normalizedTime) ? 0.f : normalizedTime,
                    std::isnan(normalizedTime)};
        return true;
    }
    int from = layer < 0 ? 0 : layer, to = layer < 0 ? layerCount() - 1 : layer;
    for (int l = from; l <= to; ++l) {
        int s = FindState(l, state);
        if (s < 0) continue;
        layers_[static_cast<size_t>(l)].request = Request{true,
                                                          s,
                                                          std::string(state),
                                                          std::max(0.f, duration),
                                                          std::isnan(normalizedTime) ? 0.f : normalizedTime,
                                                          std::isnan(normalizedTime)};
        return true;
    }
    Debug::Warning("Animator has no state \"" + std::string(state) + "\"" +
                       (layer < 0 ? std::string() : " on layer " + std::to_string(layer)),
                   this);
    return false;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    // A duration of zero makes Advance switch at once and give up any fade under way.
    Enqueue(state, layer, 0, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float duration, int layer, float normalizedTime) {
    Enqueue(state, layer, duration, normalizedTime);
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (size_t i = 0; i < controller.layers.size(); ++i)
        if (controller.layers[i].name == name) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    Build();
    if (layer <= 0 || layer >= layerCount()) {
        // Setting the base layer is ignored silently, while other bad indices are reported.
        if (layer != 0) Debug::Warning("Animator has no layer " + std::to_string(layer), this);
        return; // the base layer's weight is always 1
    }
    layers_[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// During a fade this still names the state being left; nextStateName gives the one coming in.
std::string Animator::currentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return "";
    const auto& run = layers_[static_cast<size_t>(layer)];
    if (controller.layers.empty()) return run.stateName;
    const auto* def = StateDef(layer, run.state);
    return def ? def->name : "";
}

// The result is not wrapped, so it also counts loops: 5 seconds into a looping state of length 2
// gives 2.5. A state of zero length gives 0 and so never reaches an exit time above 0.
float Animator::Normalized(int layer, int state, float time) const {
    const auto* def = StateDef(layer, state);
    return def && def->length > 0 ? time / def->length : 0.f;
}

float Animator::currentNormalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    const auto& run = layers_[static_cast<size_t>(layer)];
    return Normalized(layer, run.state, run.time);
}

float Animator::currentLength(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    const auto* def = StateDef(layer, layers_[static_cast<size_t>(layer)].state);
    return def ? def->length : 0.f;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

std::string Animator::nextStateName(int layer) const {
    if (!IsInTransition(layer)) return "";
    // The definition can be used without a null check because `next` is only set to indices of
    // states that were found.
    return StateDef(layer, layers_[static_cast<size_t>(layer)].next)->name;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, and an empty list holds, which leaves the decision to the exit
    // time. A missing parameter or an unknown comparison counts as not met. Both comparisons are
    // strict: a value of 0.5 against a threshold of 0.5 meets neither ">" nor "<".
    for (const auto& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it == params_.end()) return false;
        float v = it->second.value;
        bool ok = c.when == "true"    ? v != 0
                  : c.when == "false" ? v == 0
                  : c.when == ">"     ? v > c.threshold
                  : c.when == "<"     ? v < c.threshold
                                      : false;
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    // Called only for the transition that fires, so a trigger tested by a transition that was
    // passed over stays raised.
    for (const auto& c : t.conditions)
        if (auto it = params_.find(c.parameter); it != params_.end() && it->second.type == "trigger")
            it->second.value = 0;
}

namespace {
// A looping clock runs on past the length, while others stop at either end. With length 2, time
// 1.9 and a step of 0.2, a looping state reaches 2.1 and a non-looping one stops at 2. StatePose
// does the wrapping later.
float Advanced(const AnimatorStateDef* def, float time, float dt) {
    if (!def) return time + dt;
    time += dt * def->speed;
    return def->loop ? time : std::clamp(time, 0.f, def->length);
}
} // namespace

void Animator::Advance(float dt) {
    Build();
    // The animator's speed also scales fades: at speed 2 a fade of 0.3 seconds is over in 0.15. A
    // state's own speed affects only its clock.
    dt *= speed;
    for (int l = 0; l < layerCount(); ++l) {
        auto& run = layers_[static_cast<size_t>(l)];
        if (run.request.pending) {
            Request r = run.request;
            // Cleared before it is handled, so the request acts once even though the branches
            // below leave early.
            run.request = Request{};
            if (controller.layers.empty()) {
                run.stateName = r.name;
                run.time = 0;
                continue;
            }
            const auto* def = StateDef(l, r.state);
            // The definition is not null here: with layers present, Enqueue stores a request only
            // for a state it found.
            float start = r.normalizedTime * def->length;
            if (r.duration <= 0) {
                // Playing the current state again without a start time does not rewind it.
                if (!(r.keepTime && r.state == run.state)) run.time = start;
                run.state = r.state;
                run.next = -1;
                continue; // the state is entered at the requested time this frame
            }
            // Repeating a cross-fade to the state already coming in keeps its clock and progress
            // and changes only the duration. Being 0.2 seconds into a fade of 0.4 and asking for
            // 1.0 drops the progress from half to a fifth. The new fade already moves by this
            // frame's step further down.
            if (run.next != r.state) {
                run.next = r.state;
                run.nextTime = r.keepTime ? 0.f : start;
                run.fadeElapsed = 0;
            }
            run.fadeDuration = r.duration;
        }
        if (controller.layers.empty()) {
            run.time += dt;
            continue;
        }
        const auto& layerDef = controller.layers[static_cast<size_t>(l)];
        run.time = Advanced(StateDef(l, run.state), run.time, dt);
        if (run.next >= 0) {
            run.nextTime = Advanced(StateDef(l, run.next), run.nextTime, dt);
            run.fadeElapsed += dt;
            // The small tolerance ends the fade on the expected frame when the summed steps fall
            // just short of the duration through rounding.
            if (run.fadeElapsed >= run.fadeDuration - 1e-5f) {
                run.state = run.next;
                // The incoming clock is taken over, so the new state goes on from where the fade
                // brought it instead of restarting.
                run.time = run.nextTime;
                run.next = -1;
            }
            // Transitions are not tested during a fade, nor on the frame it ends, so only a
            // request can redirect one.
            continue;
        }
        const auto* current = StateDef(l, run.state);
        if (!current) continue;
        // List order is priority: the first transition that passes fires and the rest wait, so a
        // layer takes at most one per frame.
        for (const auto& t : layerDef.transitions) {
            // An "any" transition leaves out its own target; otherwise it would restart that state
            // for as long as its conditions held.
            bool fromHere = t.from == current->name || (t.from == "any" && t.to != current->name);
            if (!fromHere || !ConditionsHold(t)) continue;
            // Compared with the unwrapped time, so a looping state passes an exit time of 0.9 on
            // later loops at any point: 4.6 seconds at length 2 is 2.3. A non-looping state stops
            // at 1 and cannot reach a larger exit time.
            if (t.hasExitTime && Normalized(l, run.state, run.time) < t.exitTime) continue;
            // This happens while layers are still being walked, so a trigger used by one layer is
            // already down when the next layer tests it.
            ConsumeTriggers(t);
            int target = FindState(l, t.to);
            if (t.duration <= 0) {
                run.state = target;
                run.time = 0;
            } else {
                run.next = target;
                run.nextTime = 0;
                // The fade starts counting on the next frame, so this frame still shows the old
                // state's pose in full.
                run.fadeElapsed = 0;
                run.fadeDuration = t.duration;
            }
            break;
        }
    }
    // Posing waits until all layers have moved, so it sees the states chosen this frame.
    ApplyPoses();
}

namespace {
// The pose a state gives its object at `time` seconds into it; false when the state holds none. A keyed
// state also gives a rotation.
bool StatePose(const AnimatorStateDef* def, float time, Vector3& position, Quaternion& rotation,
               bool& rotates) {
    rotates = false;
    if (!def) return false;
    if (!def->keys.empty()) {
        // Key times are fractions of the state's length, not seconds. Wrapping with floor also
        // handles negative time: 2.3 becomes 0.3 and -0.25 becomes 0.75.
        float t = def->length > 0 ? time / def->length : 0.f;
        if (def->loop) t -= std::floor(t);
        const auto& keys = def->keys;
        size_t k = 0;
        // Stops at the first key at or after t, which puts t between keys k-1 and k.
        while (k < keys.size() && keys[k].time < t)
            ++k;
        // Outside the keyed range the nearest end key is held; a looping state does not blend from
        // its last key back to its first.
        if (k == 0 || k == keys.size()) {
            const AnimatorKey& held = keys[k == 0 ? 0 : keys.size() - 1];
            position = held.localPosition;
            rotation = Quaternion::Euler(held.localEulerAngles);
        } else {
            const AnimatorKey& a = keys[k - 1];
            const AnimatorKey& b = keys[k];
            const float span = b.time - a.time;
            // With keys at 0.2 and 0.6 and t at 0.3, k is 1 and f is 0.1 / 0.4 = 0.25.
            const float f = span > 0 ? (t - a.time) / span : 1.f;
            position = Vector3::Lerp(a.localPosition, b.localPosition, f);
            rotation = Quaternion::Slerp(Quaternion::Euler(a.localEulerAngles),
                                         Quaternion::Euler(b.localEulerAngles), f);
        }
        rotates = true;
        return true;
    }
    // A state without keys gives a fixed position only, so `rotates` stays false and the object's
    // rotation is left alone.
    if (!def->posed) return false;
    position = def->localPosition;
    return true;
}
} // namespace

void Animator::ApplyPoses() {
    if (controller.layers.empty()) return;
    Transform& t = transform();
    // Layers write to the same transform in order, so a later layer with a pose replaces what an
    // earlier one wrote, whatever its weight.
    for (int l = 0; l < layerCount(); ++l) {
        const auto& run = layers_[static_cast<size_t>(l)];
        Vector3 position, nextPosition;
        Quaternion rotation = t.localRotation(), nextRotation = t.localRotation();
        bool rotates = false, nextRotates = false;
        const bool posed = StatePose(StateDef(l, run.state), run.time, position, rotation, rotates);
        const bool nextPosed = run.next >= 0 && StatePose(StateDef(l, run.next), run.nextTime, nextPosition,
                                                          nextRotation, nextRotates);
        if (nextPosed) {
            // When the state being left has no pose, the blend starts from where the object is
            // now, including what a lower layer has just written.
            const Vector3 from = posed ? position : t.localPosition();
            const Quaternion fromRotation = rotates ? rotation : t.localRotation();
            const float k =
                run.fadeDuration > 0 ? std::clamp(run.fadeElapsed / run.fadeDuration, 0.f, 1.f) : 1.f;
            t.SetLocalPosition(Vector3::Lerp(from, nextPosition, k));
            if (nextRotates) t.SetLocalRotation(Quaternion::Slerp(fromRotation, nextRotation, k));
        } else if (posed) {
            // Also reached during a fade toward a state without a pose: the outgoing pose then
            // stays in full until the fade ends.
            t.SetLocalPosition(position);
            if (rotates) t.SetLocalRotation(rotation);
        }
    }
}

void Animator::RunIKPass() {
    // Goals and the look-at weight last for one pass, so a behaviour has to set them in every
    // callback. Positions and weights set there stay readable through the watch paths until the
    // next pass.
    for (auto& g : ik_)
        g = IK{};
    lookAtWeight_ = 0;
    const Engine& engine = Engine::Current();
    for (int l = 0; l < layerCount(); ++l) {
        // A controller without layers still gets the callback, for layer 0. All layers share one
        // set of goals, so a later callback overwrites what an earlier one set.
        if (!controller.layers.empty() && !controller.layers[static_cast<size_t>(l)].ikPass) continue;
        // Behaviours may add or remove components from the callback: walk a snapshot of references.
        std::vector<Ref<Behaviour>> targets;
        for (const auto& c : gameObject().components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && engine.TakesFrameCalls(*b))
                targets.emplace_back(b);
        for (auto& ref : targets) {
            Behaviour* b = ref.get();
            // An earlier callback may have removed or disabled this behaviour after the snapshot
            // was taken.
            if (!b || !engine.TakesFrameCalls(*b)) continue;
            Engine::Guard(b, "IK pass", [&] { b->OnIKPass(l); });
        }
    }
}

void Animator::SetIKPosition(IKGoal goal, const Vector3& position) {
    ik_[static_cast<int>(goal)].position = position;
}
void Animator::SetIKRotation(IKGoal goal, const Quaternion& rotation) {
    ik_[static_cast<int>(goal)].rotation = rotation;
}
void Animator::SetIKPositionWeight(IKGoal goal, float weight) {
    ik_[static_cast<int>(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(IKGoal goal, float weight) {
    ik_[static_cast<int>(goal)].rotationWeight = Mathf::Clamp01(weight);
}
void Animator::SetLookAtPosition(const Vector3& position) {
    lookAt_ = position;
}
void Animator::SetLookAtWeight(float weight) {
    lookAtWeight_ = Mathf::Clamp01(weight);
}

// --- watch paths -----------------------------------------------------------------------------------------
namespace {
// The order must follow the numeric values of IKGoal, since ReadExtra uses one index for both this
// table and ik_.
constexpr const char* kGoalNames[] = {"LeftFoot", "RightFoot", "LeftHand", "RightHand"};

// Splits "layers[2].weight" into 2 and "weight". The field is a view into `path` and is valid only
// as long as that text. A minus sign fails the digit test, so the index is never negative.
bool ParseLayerPath(std::string_view path, int& layer, std::string_view& field) {
    constexpr std::string_view prefix = "layers[";
    if (path.substr(0, prefix.size()) != prefix) return false;
    auto close = path.find("].", prefix.size());
    if (close == std::string_view::npos) return false;
    layer = 0;
    for (char c : path.substr(prefix.size(), close - prefix.size())) {
        if (c < '0' || c > '9') return false;
        layer = layer * 10 + (c - '0');
        // Testing after each digit stops long numbers before the int can overflow.
        if (layer > 1000) return false;
    }
    field = path.substr(close + 2);
    return true;
}
} // namespace

bool Animator::ReadExtra(std::string_view path, Json& out) const {
    constexpr std::string_view params = "parameters.";
    if (path.substr(0, params.size()) == params) {
        auto it = params_.find(path.substr(params.size()));
        if (it == params_.end()) return false;
        // Bool and trigger parameters both come out as JSON booleans, so a raised trigger reads
        // true.
        if (it->second.type == "float")
            out = it->second.value;
        else if (it->second.type == "int")
            out = static_cast<int>(it->second.value);
        else
            out = it->second.value != 0;
        return true;
    }
    int layer = 0;
    std::string_view field;
    if (ParseLayerPath(path, layer, field)) {
        // ParseLayerPath checks only the form of the index, so the range is checked here.
        if (layer >= layerCount()) return false;
        if (field == "state")
            out = currentStateName(layer);
        else if (field == "normalizedTime")
            out = currentNormalizedTime(layer);
        else if (field == "length")
            out = currentLength(layer);
        else if (field == "weight")
            out = GetLayerWeight(layer);
        else if (field == "next")
            out = nextStateName(layer);
        else
            return false;
        return true;
    }
    if (path == "ik.lookAt.position") {
        out = Json::array({lookAt_.x, lookAt_.y, lookAt_.z});
        return true;
    }
    if (path == "ik.lookAt.weight") {
        out = lookAtWeight_;
        return true;
    }
    for (int g = 0; g < 4; ++g) {
        std::string base = std::string("ik.") + kGoalNames[g] + ".";
        if (path.substr(0, base.size()) != base) continue;
        auto f = path.substr(base.size());
        const IK& k = ik_[g];
        if (f == "position")
            out = Json::array({k.position.x, k.position.y, k.position.z});
        else if (f == "rotation")
            out = Json::array({k.rotation.x, k.rotation.y, k.rotation.z, k.rotation.w});
        else if (f == "positionWeight")
            out = k.positionWeight;
        else if (f == "rotationWeight")
            out = k.rotationWeight;
        else
            return false;
        return true;
    }
    return false;
}

// Only parameters can be written; other paths return false. The parameter's type is not compared:
// true or any nonzero number raises a trigger, and a number written to a bool parameter reads as
// true unless it is 0. A value that is neither a boolean nor convertible to a number leaves the
// parameter unchanged.
bool Animator::WriteExtra(std::string_view path, const Json& value) {
    constexpr std::string_view params = "parameters.";
    if (path.substr(0, params.size()) != params) return false;
    Build();
    auto it = params_.find(path.substr(params.size()));
    if (it == params_.end()) return false;
    if (value.is_boolean())
        it->second.value = value.get<bool>() ? 1.f : 0.f;
    else if (std::optional<float> v = NumberAs<float>(value))
        it->second.value = *v;
    else
        return false;
    return true;
}

} // namespace platform

PLATFORM_REGISTER(platform::Animator, platform::Component, FIELDS(controller, speed), ORDER(-1000))
