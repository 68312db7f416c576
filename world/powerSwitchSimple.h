#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/physics/PhysicMaterial.h"

namespace platform {
class Collider;
}

// A zap switch with lamps and power objects and nothing else; the totem platform follows its state.
class powerSwitchSimple : public Behaviour {
public:
    Ref<GameObject> redLight;
    Ref<GameObject> greenLight;
    Ref<GameObject> power;
    Ref<GameObject> receiverPower;
    Ref<GameObject> tuvo;
    Ref<GameObject> player;
    bool isOn = false;

    void OnStart() override;
    void OnUpdate() override;

private:
    WorldReset reset_;
};

// The flap switch at the rock pipe: a press toggles it once; the next toggle waits for a release.
class switchFlap : public Behaviour {
public:
    Ref<GameObject> tuvo;
    Ref<GameObject> player;
    bool isOn = false;
    bool canSwitch = true;
    Ref<GameObject> redButton;
    Ref<GameObject> greenButton;
    Ref<GameObject> electricity;
    Ref<GameObject> receiver;

    void OnStart() override;
    void OnUpdate() override;

private:
    WorldReset reset_;
};

// A gear that spins while its lift is away from the start, with a dead band at either end.
class liftGears : public Behaviour {
public:
    float speed = 1; // degrees per second
    Ref<GameObject> elevator;
    Ref<GameObject> liftstart;
    float traveldistance = 1;
    bool spin = false;

    void OnUpdate() override;
};

// Keeps whether the dog stands next to it; nothing reads the flag.
class powershift : public Behaviour {
public:
    Ref<GameObject> tuvo;
    bool tuvoison = false;

    void OnStart() override;
    void OnUpdate() override;
};

// Keeps whether the cage's marker stays in its trigger.
class liftChecker : public Behaviour {
public:
    bool canlift = false;

    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};

// Scene furniture with no behaviour.
class liftposLimiter : public Behaviour {
public:
    Ref<GameObject> test;
};

class PlatformFriction : public Behaviour {
public:
    platform::PhysicMaterial platformphysics;
};

// The flap at the rock pipe, swung open by its flap switch, and the rock that comes back to its start while
// the flap is shut (and twice while it is open) unless it has gone down the pipe.
class pipeFlap : public Behaviour {
public:
    Ref<GameObject> mySwitch;
    Quaternion startRot;
    Ref<GameObject> flap;
    Ref<GameObject> rock;
    Vector3 rockStartPos;
    Ref<GameObject> pipe;
    int rockCount = 0;

    void OnStart() override;
    void OnUpdate() override;
};

// The older lift switch, worked with "Grab" by the dog's head and put back by the older fader.
class Switch : public Behaviour {
public:
    float speed = 0;
    Ref<GameObject> lift;
    float traveldistance = 0;
    Ref<GameObject> liftstart;
    float switchregister = 4;
    bool up = true;
    bool down = false;
    bool pingpong = false;
    bool liftup = false;
    bool switchon = false;
    bool reachedend = false;
    Ref<GameObject> tuvo;
    Ref<GameObject> player;
    Ref<GameObject> fader;

    void OnCreated() override;
    void OnUpdate() override;

private:
    void Move(const Vector3& axis, bool towardStart);
    void PutLiftAtStart();
};
