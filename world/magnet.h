#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "world/powerSwitchSimple.h"

namespace platform {
class Collider;
}

// The crane's zap switch: "Zap" pressed with the dog within reach toggles it; the blackout turns it off.
class MagnetSwitch : public Behaviour {
public:
    float switchregister = 4;
    bool isOn = false;
    Ref<GameObject> tuvo;
    Ref<GameObject> player;
    Ref<GameObject> redbutton;
    Ref<GameObject> greenbutton;
    Ref<GameObject> powereffect;
    Ref<GameObject> powereffectreceiver;

    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Show(bool on);
    WorldReset reset_;
};

// The magnet crane on its cart, which the hero pushes: while its switch is on it lifts the safe lying
// under it and carries it; switched off it drops it. It also keeps the caged wolf: when the cage gate opens
// with the dog or the hero on the wolf's level, the wolf runs right for them and kills whoever it reaches,
// unless the dropped safe lands on it first. One wolf death per life.
class magnet : public Behaviour {
public:
    Ref<platform::Animator> playeranimator;
    Ref<GameObject> mySwitch;
    Ref<GameObject> mySafe;
    Ref<Transform> safePos;
    float speed = 5; // the far rate, so a safe first taken inside the unchanged band still moves
    bool canpickup = false;
    Ref<GameObject> wolf;
    Ref<GameObject> wolfRoot;
    Ref<platform::Animator> wolfAnimator;
    Ref<GameObject> myDoorButton;
    Ref<GameObject> myDoorSwitch;
    Ref<GameObject> buttonCamControls;
    Ref<GameObject> player;
    Ref<GameObject> tuvo;
    Ref<GameObject> GuiDeath;
    Quaternion startRot;
    Vector3 safeStartPos;
    Vector3 wolfStartPos;
    bool chaseTuvo = false;
    bool chasePlayer = false;
    bool tuvoInPos = false;
    bool playerInPos = false;
    bool canTuvoDie = true;
    bool canPlayTuvoDieSequence = true;
    bool idle = true;
    bool canPlayPickup = true;
    bool canPlayMagnetOn = true;
    bool canPlayIdle = true;
    bool canPlayPushSound = true;
    bool canDropSafe = false;
    bool canPlayLeaveCage = false;
    bool canPlayDogBark = false;
    bool canPlayDogAttack = false;
    platform::EventInstance magnetOn;
    platform::EventInstance dogIdle;
    platform::EventInstance dogLeaveCage;
    platform::EventInstance dogBark;
    platform::EventInstance dogAttack;
    platform::EventInstance pushSound;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerHold(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
    Routine tuvoDieSequence();
    Routine corvelDieSequence();

private:
    void Run(const Ref<GameObject>& prey, const char* sequence);
    void KillOnce(bool eaten);
    WorldReset reset_;
};

// A flag kept while the safe is inside its trigger; nothing reads it.
class safeRegister : public Behaviour {
public:
    bool canpickupsafe = false;

    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};

// The thud of something landing on the floor under the safe's path.
class safeHitAudio : public Behaviour {
public:
    Ref<GameObject> safehit;

    void OnTriggerBegin(platform::Collider& other) override;
};

// An older dog lift cage hanging from the magnet by a joint made when it arrives under it.
class Cage : public Behaviour {
public:
    float speed = 2;
    float switchdistance = 4;
    Ref<GameObject> magnet;
    Ref<GameObject> tuvo;
    Ref<GameObject> CageSwitch;
    Ref<GameObject> sensor;
    Ref<GameObject> pulley;
    Ref<liftChecker> liftcheck;
    bool arrived = false;
    bool pickitup = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
};
