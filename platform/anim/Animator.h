#pragma once
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflect.h"

namespace platform {

// --- controller data, as written in scenes ---------------------------------------------------------

struct AnimatorParameterDef {
    std::string name;
    std::string type = "bool"; // "bool", "float", "int" or "trigger"
    float value = 0;           // default (bools: 0 or 1)
    static void Reflect(StructFields<AnimatorParameterDef>& f) {
        f("name", &AnimatorParameterDef::name);
        f("type", &AnimatorParameterDef::type);
        f("value", &AnimatorParameterDef::value);
    }
};

struct AnimatorCondition {
    std::string parameter;
    std::string when = "true"; // "true", "false", ">" or "<" (against threshold)
    float threshold = 0;
    static void Reflect(StructFields<AnimatorCondition>& f) {
        f("parameter", &AnimatorCondition::parameter);
        f("when", &AnimatorCondition::when);
        f("threshold", &AnimatorCondition::threshold);
    }
};

struct AnimatorTransition {
    std::string from; // a state name, or "any"
    std::string to;
    std::vector<AnimatorCondition> conditions; // all must hold
    bool hasExitTime = false;
    float exitTime =
        1; // normalised time of the source state (loops count: 1.5 is halfway through the second)
    float duration = 0.25f; // seconds of cross-fade; 0 switches at once
    static void Reflect(StructFields<AnimatorTransition>& f) {
        f("from", &AnimatorTransition::from);
        f("to", &AnimatorTransition::to);
        f("conditions", &AnimatorTransition::conditions);
        f("hasExitTime", &AnimatorTransition::hasExitTime);
        f("exitTime", &AnimatorTransition::exitTime);
        f("duration", &AnimatorTransition::duration);
    }
};

// A pose on a state's path at a normalised time of the state.
struct AnimatorKey {
    float time = 0;
    Vector3 localPosition;
    Vector3 localEulerAngles;
    static void Reflect(StructFields<AnimatorKey>& f) {
        f("time", &AnimatorKey::time);
        f("localPosition", &AnimatorKey::localPosition);
        f("localEulerAngles", &AnimatorKey::localEulerAngles);
    }
};

struct AnimatorStateDef {
    std::string name;
    float length = 1; // seconds
    float speed = 1;
    bool loop = true;
    // A posed state holds its object at this local position; a cross-fade into it moves the object
    // there over the fade.
    bool posed = false;
    Vector3 localPosition;
    // A keyed state moves its object along these poses (ascending times; linear between keys, held
    // before the first and after the last) as the state plays, position and rotation.
    std::vector<AnimatorKey> keys;
    static void Reflect(StructFields<AnimatorStateDef>& f) {
        f("name", &AnimatorStateDef::name);
        f("posed", &AnimatorStateDef::posed);
        f("localPosition", &AnimatorStateDef::localPosition);
        f("keys", &AnimatorStateDef::keys);
        f("length", &AnimatorStateDef::length);
        f("speed", &AnimatorStateDef::speed);
        f("loop", &AnimatorStateDef::loop);
    }
};

struct AnimatorLayerDef {
    std::string name;
    float weight = 1;
    std::string defaultState; // empty: the first state
    bool ikPass = true;       // call the object's IK-pass callback for this layer
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
    static void Reflect(StructFields<AnimatorLayerDef>& f) {
        f("name", &AnimatorLayerDef::name);
        f("weight", &AnimatorLayerDef::weight);
        f("defaultState", &AnimatorLayerDef::defaultState);
        f("ikPass", &AnimatorLayerDef::ikPass);
        f("states", &AnimatorLayerDef::states);
        f("transitions", &AnimatorLayerDef::transitions);
    }
};

struct AnimatorController {
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorLayerDef> layers;
    static void Reflect(StructFields<AnimatorController>& f) {
        f("parameters", &AnimatorController::parameters);
        f("layers", &AnimatorController::layers);
    }
};

enum class IKGoal : int { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// A state machine per layer, advanced in the animation pass. Reads of the current state agree within a
// frame: Play, CrossFade and transitions take effect in the animation pass; during a cross-fade the
// current state is the source. Without controller layers it is a parameter store whose single layer's
// state changes only by Play.
//
// Watch paths (after "OBJ.Animator."): "parameters.NAME", "layers[i].state", "layers[i].normalizedTime",
// "layers[i].length", "layers[i].weight", "layers[i].next" (cross-fade target or ""),
// "ik.RightHand.position" (also rotation, positionWeight, rotationWeight; goals LeftFoot, RightFoot,
// LeftHand, RightHand), "ik.lookAt.position", "ik.lookAt.weight".
class Animator : public Component {
public:
    AnimatorController controller;
    float speed = 1;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // layer -1: the first layer holding the state. normalizedTime NaN: from the start, unless the state
    // is already the current one (it then goes on).
    void Play(std::string_view state, int layer = -1,
              float normalizedTime = std::numeric_limits<float>::quiet_NaN());
    // duration in seconds.
    void CrossFade(std::string_view state, float duration, int layer = -1,
                   float normalizedTime = std::numeric_limits<float>::quiet_NaN());

    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view name) const; // -1 when none
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    // Current state of a layer.
    std::string currentStateName(int layer) const;
    bool IsInState(int layer, std::string_view state) const { return currentStateName(layer) == state; }
    float currentNormalizedTime(int layer) const;
    float currentLength(int layer) const;
    bool IsInTransition(int layer) const;
    std::string nextStateName(int layer) const;

    // IK goals, set from the IK-pass callback; kept until the next animation pass.
    void SetIKPosition(IKGoal goal, const Vector3& position);
    void SetIKRotation(IKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(IKGoal goal, float weight);
    void SetIKRotationWeight(IKGoal goal, float weight);
    void SetLookAtPosition(const Vector3& position);
    void SetLookAtWeight(float weight);
    Vector3 GetIKPosition(IKGoal goal) const { return ik_[static_cast<int>(goal)].position; }
    Quaternion GetIKRotation(IKGoal goal) const { return ik_[static_cast<int>(goal)].rotation; }
    float GetIKPositionWeight(IKGoal goal) const { return ik_[static_cast<int>(goal)].positionWeight; }
    float GetIKRotationWeight(IKGoal goal) const { return ik_[static_cast<int>(goal)].rotationWeight; }
    Vector3 lookAtPosition() const { return lookAt_; }
    float lookAtWeight() const { return lookAtWeight_; }

    // The animation pass (called by the animation module).
    void Advance(float dt);
    void RunIKPass();

    bool ReadExtra(std::string_view path, Json& out) const override;
    bool WriteExtra(std::string_view path, const Json& value) override;

protected:
    void Attached() override;
    void LiveChanged(bool live) override;

private:
    struct Param {
        std::string type;
        float value = 0;
    };
    struct Request {
        bool pending = false;
        int state = -1;
        std::string name; // for layers without states
        float duration = 0;
        float normalizedTime = 0;
        bool keepTime = false;
    };
    struct LayerRun {
        float weight = 1;
        int state = -1;
        std::string stateName;
        float time = 0; // seconds into the current state
        int next = -1;  // cross-fade target
        float nextTime = 0, fadeElapsed = 0, fadeDuration = 0;
        Request request;
    };
    struct IK {
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
        float positionWeight = 0, rotationWeight = 0;
    };
    void Build();
    void ApplyPoses();
    Param* FindParam(std::string_view name, const char* type, bool warn);
    const Param* FindParam(std::string_view name) const;
    const AnimatorStateDef* StateDef(int layer, int state) const;
    int FindState(int layer, std::string_view name) const;
    bool Enqueue(std::string_view state, int layer, float duration, float normalizedTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    float Normalized(int layer, int state, float time) const;

    bool built_ = false;
    std::map<std::string, Param, std::less<>> params_;
    std::vector<LayerRun> layers_;
    IK ik_[4];
    Vector3 lookAt_;
    float lookAtWeight_ = 0;
};

} // namespace platform
