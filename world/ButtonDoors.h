#pragma once
#include <string>
#include <vector>

#include "platform/Prelude.h"
#include "platform/anim/Animator.h"

namespace platform {
class Collider;
}

// The floor button's press rule: down while a weight lies on it, the hero is within 4 or the dog within 5.
// The scene's animation sinks the cap onto its receiver marker; whatever watches that distance moves.
bool FloorButtonDown(const Transform& cap, bool weighton, const Ref<GameObject>& player,
                     const Ref<GameObject>& tuvo);

// A floor button cap and its gate in one: the gate rises while the cap sits on its receiver and sinks
// back to the hinge otherwise, with lamps, gears, its own clips and a slam at the hinge.
class ButtonDoors : public Behaviour {
public:
    Ref<platform::Animator> animator;
    Ref<GameObject> player;
    Ref<GameObject> tuvo;
    Ref<GameObject> receiver;
    Ref<GameObject> door;
    Ref<GameObject> doorhinge;
    float traveldistance = 0;
    float speed = 0;
    float speedgears = 0;
    std::vector<Ref<GameObject>> gearsleft;
    std::vector<Ref<GameObject>> gearsright;
    Ref<GameObject> greenlight;
    Ref<GameObject> redlight;
    bool weighton = false;
    std::string buttonOpen;
    std::string buttonClose;
    std::string doorSlam;
    bool canSlamDoor = true;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
    Routine doorSlamSound();
};

// A cap of the floating island's pair: the press rule only.
class ButtonsIsland : public Behaviour {
public:
    Ref<platform::Animator> animator;
    Ref<GameObject> player;
    Ref<GameObject> tuvo;
    bool weighton = false;

    void OnStart() override;
    void OnUpdate() override;
};

// A gate watching a separate button cap: up while the cap is on its receiver, down otherwise.
class Doors : public Behaviour {
public:
    float speed = 0;
    float traveldistance = 16;
    Ref<GameObject> door;
    Ref<GameObject> button;
    Ref<GameObject> doorhinge;
    Ref<GameObject> receiver;
    std::vector<Ref<GameObject>> gears;

    void OnStart() override;
    void OnUpdate() override;
};

// The generator's door: it opens once its button is down and never closes.
class ButtonGenerator : public Behaviour {
public:
    float speed = 0;
    float traveldistance = 16;
    Ref<GameObject> door;
    Ref<GameObject> button;
    Ref<GameObject> doorhinge;
    Ref<GameObject> receiver;
    std::vector<Ref<GameObject>> gears;

    void OnUpdate() override;
};

// The island that rises while both of its buttons are down, pausing when one comes up, and never sinks.
class FloatingIsland : public Behaviour {
public:
    Ref<GameObject> button;
    Ref<GameObject> receiver;
    Ref<GameObject> secondbutton;
    Ref<GameObject> secondreceiver;
    Ref<GameObject> greenlight01;
    Ref<GameObject> redlight01;
    Ref<GameObject> greenlight02;
    Ref<GameObject> redlight02;
    std::vector<Ref<GameObject>> gearsleft;
    std::vector<Ref<GameObject>> gearsright;
    float speedgears = 0;
    std::string buttonpress;
    float lerpTime = 18;
    float moveDistance = 100;
    float currentLerpTime = 0;
    Vector3 startPos;
    Vector3 endPos;
    bool turnedon = false;
    bool canstartbtndown = true;
    Ref<GameObject> mountainMovingSound;
    Ref<GameObject> mountainStopSound;

    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;
    Routine buttonDown();
};
