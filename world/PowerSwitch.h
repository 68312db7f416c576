#pragma once
#include <string>

#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicMaterial.h"

// The lift switch the dog powers: "Zap" pressed with the dog (not the hero) within reach toggles it. Its
// lift goes up, down, sideways or back and forth by the scene's pattern flags (each set flag adds its
// motion), turning two gears; lamps and power effects show the state; the lift's engine clips and travel
// event follow the motion, and the lift floor turns slippery while the player steers.
class PowerSwitch : public Behaviour {
public:
    float speed = 0;
    Ref<GameObject> lift;
    Ref<GameObject> tuvo;
    float traveldistance = 0;
    Ref<GameObject> liftstart;
    bool liftup = false; // switchon at the end of the previous frame
    float switchregister = 4;
    bool up = true;
    bool down = false;
    bool sideways = false;
    bool pingpong = false;
    Ref<GameObject> player;
    bool switchon = false;
    bool reachedend = false;
    Ref<GameObject> redbutton;
    Ref<GameObject> greenbutton;
    Ref<GameObject> powereffect;
    Ref<GameObject> powereffectreceiver;
    Ref<GameObject> gearLeft;
    Ref<GameObject> gearRight;
    float gearspeed = 1; // degrees per second
    platform::PhysicMaterial elevatorFriction;
    platform::PhysicMaterial elevatorNonFriction;
    std::string liftUp; // clips for the switch's own sound source
    std::string liftDown;
    bool canPlayLiftStop = true;
    bool canPlayLiftStart = true;
    platform::EventInstance liftMoveSound;

    void OnStart() override;
    void OnUpdate() override;

private:
    void LampsOff();
    void Move(const Vector3& axis, bool towardStart);
    void Gears(const Vector3& left, const Vector3& right);
    void PutLiftAtStart();
    void StopTravel();

    WorldReset reset_;
};

// Turns a gear about a world axis at a rate, in degrees per second, for this frame.
void TurnGear(GameObject& gear, const Vector3& axis, float rate);
// Gives an object that the script moves itself a kinematic body without gravity (its own, or a new one).
void MakeKinematic(GameObject& object);
