#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"

class GrabPickups;
class wolfHit;

// The ledge wolf. It lies on its ledge until the hero comes within 20 to its left (or is anywhere to its
// right) or the wolf-sheep within 70, then stands and walks to the ledge's edge. Whoever of the two gets
// past it to the right is chased; its bite volume (`wolfCollider`) catches them, and it eats the hero or
// the sheep at its eating place or, after a chase, where the chase ended. Chasing the sheep it ignores
// the hero; a caught hero keeps it from every sheep. The world reset lays it back down at its start.
class wolfSheep : public Behaviour {
public:
    Ref<GameObject> wolf; // the moving root: every move sets its world position
    Ref<GameObject> player;
    Ref<platform::Animator> wolfanimator;
    Vector3 wolfStartPos;
    Ref<GameObject> wolfEndPos;
    Ref<GameObject> wolfChasePos;
    bool wolfUp = false;
    bool wolfChase = false;
    bool wolfIdle = true;
    bool canEatLeft = false;
    Ref<GameObject> wolfCollider;
    Ref<GameObject> playerWolfPos; // the wolf eating a hero caught in a chase eases to its x minus 26
    Ref<GameObject> wolfEatPos;
    bool wolfEatLeft = false;
    bool wolfEatRight = false;
    bool wolfEatSheepLeft = false;
    bool wolfEatSheepRight = false;
    bool ateSheep = false;
    Ref<GameObject> wolfMouth;
    Ref<GameObject> wolfBody;
    bool GrabPlayer = false; // one-frame request: the hero to wolfEatRightPos
    bool GrabSheep = false;  // one-frame request: the sheep to the jaws after a chase
    Ref<GameObject> wolfEatRightPos;
    Ref<GameObject> sheep;
    bool chaseSheep = false;
    Ref<GameObject> grabBox;
    bool canPlayEatAlSound = true;
    bool canPlayIdleSound = true;
    bool canPlayDogStand = true;
    bool canPlayAttack = true;
    Ref<GameObject> sheepEnergy;
    bool stickSheep = false; // the eaten sheep is held at the eating place rather than in the jaws
    Ref<GameObject> myCheckpoint;
    bool canPlayLeaveLedge = true;
    Ref<GrabPickups> grabScript;
    platform::EventInstance eatStart;
    platform::EventInstance eatSheep;
    platform::EventInstance sniffLedge;
    platform::EventInstance leaveLedge;

    void OnStart() override;
    void OnUpdate() override;
    // Cuts the hero's levitation now and clears the bite volume's sheep flag 2 s later.
    Routine removeRaycast();

private:
    void WorldResetStep();
    void HeroPart(float dx, float heroAbove, wolfHit& bite);
    void SheepPart(wolfHit& bite);
    void EatingSounds();
    void TurnAround();
    void AttackCue();
    bool InState(const char* state) const;
    bool Eating() const;
    void MoveWolfToward(const Vector3& target, float rate);
    WorldReset reset_;
};
