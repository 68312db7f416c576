#pragma once
#include "platform/Prelude.h"

class playerStopper;

// The hero's life controller on "Player": takes death requests, darkens its full-screen overlay, raises
// the respawn blackout flag `noOneCanSee`, puts the hero back at his respawn pose in every blackout frame,
// runs the fire and impale locks, holds the game camera while a death waits, and dims the screen when the
// hero strays from his dog. A death is never a state of the hero: nothing is reloaded.
class lifeControl : public Behaviour {
public:
    // Death requests, taken on this component's next frame.
    bool dieFall = false;
    bool dieFallWolf = false;
    bool dieFallFire = false;
    bool dieFallImpale = false;
    bool dieFallSpikes = false; // ragdoll marker beside dieFall; cleared in the blackout
    bool canDie = false;        // a death is pending
    Vector3 respawnPos;
    Quaternion respawnRot;
    float respawnTimer = 0;
    float respawnTimerFire = 0;
    float respawnTimerImpale = 0;
    float fadeTimer = 0;
    float tuvoResetDistance = 0;
    bool noOneCanSee = false; // the respawn blackout
    Ref<GameObject> blackOut; // carries the full-screen overlay whose colour this drives
    Ref<GameObject> myCamera;
    Ref<GameObject> tuvo;
    Ref<GameObject> corvelMesh;
    Ref<GameObject> corvelHandCannon;
    Ref<GameObject> corvelBagFull;
    Ref<GameObject> corvelBagEmpty;
    bool playResetSound = true;
    bool canDieFallFire = true;
    bool canDieFallImpale = true;
    bool playerNotMine = false;
    bool canSquish = true;

    void OnStart() override;
    void OnUpdate() override;

private:
    // OnUpdate's steps, in order.
    void RunBlackout();
    void TakeDeathRequests(float now);
    void HoldCameraWhileDeathWaits(float now);
    void LockForFire(playerStopper& stopper, float now);
    void LockForImpale(playerStopper& stopper, float now);
    void FadeForDeath(float now, float dt);
    void DimAwayFromDog(float dt);

    float Alpha() const;
    // One step of the overlay toward `to` at rate k (factor clamped to [0, 1]).
    void StepOverlay(const Color& to, float k);
    void RespawnStep();
};
