#pragma once
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace platform {

class Collider;
struct Contact;

// A component with game callbacks and timed routines. Game components override only what they use.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Once, the first time the object is active (all loaded objects exist by then).
    virtual void OnCreated() {}
    // Each time the behaviour becomes enabled on an active object, and the reverse.
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    // Once, before the first step or per-frame call.
    virtual void OnStart() {}
    // Each physics step, before the simulation. Time::deltaTime() reads the fixed step here.
    virtual void OnStep() {}
    // Each frame.
    virtual void OnUpdate() {}
    // Each frame after animation.
    virtual void OnLateUpdate() {}
    // Inside the animation pass, once per animator layer, for behaviours on an animated object.
    virtual void OnIKPass(int layer) { (void)layer; }
    // Once per frame, to draw immediate-mode labels and textures.
    virtual void OnGuiPass() {}
    // At removal.
    virtual void OnRemoved() {}
    // Contacts, after each physics step; also delivered to disabled behaviours.
    virtual void OnTriggerBegin(Collider& other) { (void)other; }
    virtual void OnTriggerHold(Collider& other) { (void)other; }
    virtual void OnTriggerEnd(Collider& other) { (void)other; }
    virtual void OnContactBegin(const Contact& contact) { (void)contact; }
    virtual void OnContactHold(const Contact& contact) { (void)contact; }
    virtual void OnContactEnd(const Contact& contact) { (void)contact; }
    // After a scene load, with its build index; before the new scene's starts.
    virtual void OnSceneLoaded(int buildIndex) { (void)buildIndex; }
    // true when the application goes to the background, false when it returns.
    virtual void OnBackground(bool background) { (void)background; }

    // Runs the routine's first step at once, inside this call. Starting always adds an instance.
    RoutineHandle StartRoutine(Routine routine);
    RoutineHandle StartRoutine(std::string_view name, Routine routine);
    // A routine registered by name for this component's type.
    RoutineHandle StartRoutine(std::string_view name);
    // Stops every instance of that name on this component; what they switched on stays as it is.
    void StopRoutine(std::string_view name);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount(std::string_view name) const;

    bool hasStarted() const { return started_; }

protected:
    void Attached() override;
    void LiveChanged(bool live) override;
    void Detached() override;

private:
    friend class Lifecycle;
    bool started_ = false;
};

} // namespace platform
