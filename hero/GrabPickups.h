#pragma once
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
class Collider;
}
namespace Zorvik {
class MsgDispatcher;
}
class GunControl;
class levitateStopper;

// The levitation controller on "grabBox". The aiming stick moves the lift point "liftPos" freely within 15
// of `centerObject`; a grab press casts the target ray from `Weapon` toward `Target`, and a liftable box
// or sheep it hits becomes the target: the energy ball sits on it (the object then hangs itself on the
// lift point's spring) and the stick moves the lift point along the arc of radius 15 over `liftCenter`.
// A press that finds nothing to lift fires the gun instead.
class GrabPickups : public Behaviour {
public:
    // Scene references.
    Ref<GameObject> liftpos; // the lift point "liftPos", with a rigid body
    Ref<Transform> centerObject;
    Ref<Transform> liftCenter;
    Ref<Transform> Weapon;
    Ref<Transform> Target;
    int LevitLayerMask = 0;
    Ref<GameObject> energy; // the energy ball "ShootProjectile"; parked at its creation position
    Ref<platform::Animator> animator;
    Ref<Transform> theCursor;
    Ref<GameObject> shooter;
    Ref<GameObject> shootgraphic1;
    Ref<GameObject> shootgraphic2;
    Ref<GameObject> tuvoelectricity;
    Ref<GameObject> switcheffect;
    Ref<GameObject> TuvoBtn;
    Ref<GameObject> ZapBtn;
    Ref<GameObject> GrabBtn;
    Ref<GameObject> TriggerBtn;

    // Found at creation.
    Ref<GameObject> gun;
    Ref<GunControl> gunControl;
    Ref<GameObject> itemLevitating;
    Ref<GameObject> dropLevitating;
    Ref<GameObject> pickupLevitating;
    Ref<GameObject> highlightpickup;
    Ref<GameObject> highlightpickupsheep;
    Vector3 highlightpickupPos;
    Vector3 highlightpickupsheepPos;
    Ref<GameObject> levitateBounds;
    Ref<GameObject> player;
    Ref<Zorvik::MsgDispatcher> _events;
    Quaternion liftRot;
    Vector3 energyPos;

    // Tuning.
    float TargetSlow = 0.1f;
    float CursorTraversalTime = 2;
    float CursorSpeed = 2000; // replaced at creation from the screen size
    float speedAdjustment = 0;
    bool canZap = true;

    // State.
    bool grabPressed = false;
    bool canshoot = false;
    bool shootEnergy = false;
    bool isRaycastLifting = false;
    bool grabbing = false;
    bool _forcedOff = false;
    Ref<GameObject> pickupObj;
    Ref<GameObject> targetObj;
    bool isBigBox = false;
    bool isLifting = false;
    bool useMouse = false;
    bool switchOnCursor = false;
    bool canPlayLevSound = false;
    bool canPlayEndLevSound = false;
    bool canPlayTargetSound = false;
    platform::EventInstance TargetingSound;
    platform::EventInstance LevitateSound;

    // A grab press, handled in this controller's next frame: it lifts what the target ray finds, or fires
    // the gun when that is nothing liftable.
    void pressGrab();
    bool getGrab() const { return grabPressed; }
    // A grab has started and has not been turned off.
    bool getGrabbing() const { return grabbing; }
    // The last stop was forced while the aiming stick was held.
    bool getForced() const { return _forcedOff; }
    void resetForced();
    // Ends whatever grab or levitation runs; forced marks the stop when the aiming stick is held.
    void turnOffGrab(bool forced);
    void setShootEnergy(bool state);
    bool checkShootEnergy() const { return shootEnergy; }
    std::string getTargetName() const;
    void switchButtons();

    void OnCreated() override;
    void OnUpdate() override;
    void OnTriggerEnd(platform::Collider& other) override;

    // The radius of the free-aim circle and of the lift arc.
    static constexpr float kRadius = 15;

private:
    void Aim();
    void FreeAim(float step);
    void ArcAim(float step);
    void GrabCheck();
    void TargetingSoundStep();
    void LevitationLook();
    void HandleGrabPress();
    void TargetRay();
    void ParkMarker();
    void ParkSheepMarker();
    void SetLift(bool on);
    bool dogInBag() const;
    bool inputLocked() const;
    Transform& lift();
};
