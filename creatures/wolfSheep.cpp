/*
 * Runs the wolf as a set of flags re-evaluated every frame, in numbered steps whose order decides
 * which move wins. The hero's part goes first and is skipped during a sheep chase; the sheep's
 * part follows, then the reactions to a bite. Both parts read what `wolfHit` recorded and choose
 * between eating on the left, without a chase, and on the right, after one. That choice lasts
 * until the world reset and keeps placing wolf and victim each frame. Animator states feed back
 * into the sounds and into where the sheep is held.
 */
#include "creatures/wolfSheep.h"

#include <algorithm>

#include "creatures/wolfHit.h"
#include "hero/Checkpoint.h"
#include "hero/GrabPickups.h"
#include "hero/PickupScript.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"

// The wolf's frame step comes before its bite volume's, and both before the hero's life controller: a
// bite's kill request is still up when the wolf looks for it, so it always cuts the hero's levitation and
// lets go of the sheep as he is caught; and in the blackout's first frame, when the wolf still sees the
// bite it is being reset from and takes the hero into its jaws once more, the life controller puts him
// back at his respawn place after that, so he never enters the bite again (a second eaten death and a
// second death request in the blackout).
PLATFORM_REGISTER(wolfSheep, platform::Behaviour,
                  FIELDS(wolf, player, wolfanimator, wolfStartPos, wolfEndPos, wolfChasePos, wolfUp,
                         wolfChase, wolfIdle, canEatLeft, wolfCollider, playerWolfPos, wolfEatPos,
                         wolfEatLeft, wolfEatRight, wolfEatSheepLeft, wolfEatSheepRight, ateSheep, wolfMouth,
                         wolfBody, GrabPlayer, GrabSheep, wolfEatRightPos, sheep, chaseSheep, grabBox,
                         canPlayEatAlSound, canPlayIdleSound, canPlayDogStand, canPlayAttack, sheepEnergy,
                         stickSheep, myCheckpoint, canPlayLeaveLedge, grabScript),
                  ROUTINES(removeRaycast), ORDER(-2))

namespace {
constexpr auto kFade = platform::StopMode::AllowFadeOut;

Vector3 At(const Ref<GameObject>& marker) {
    return marker->transform().position();
}

// The lift's spring, if the sheep hangs on one; it goes at the end of the frame.
void DestroySpring(GameObject& sheep) {
    if (auto* spring = sheep.GetComponent<platform::SpringJoint>()) platform::Destroy(spring);
}
} // namespace

void wolfSheep::OnStart() {
    auto& audio = platform::AudioSystem::Get();
    eatStart = audio.CreateInstance("event:/Environment/EMY_Dog_Eating_Start", this);
    eatSheep = audio.CreateInstance("event:/Environment/EMY_Dog_Eat_Sheep", this);
    sniffLedge = audio.CreateInstance("event:/Environment/EMY_Dog_Sniffing", this);
    leaveLedge = audio.CreateInstance("event:/Environment/EMY_Dog_Leave_Ledge", this);
    player = GameObject::Find("Player");
    GameObject* box = GameObject::Find("grabBox");
    grabScript = box ? box->GetComponent<GrabPickups>() : nullptr;
    reset_.Find();
    // Taken before a frame step has moved the wolf; the world reset puts it back here.
    wolfStartPos = wolf->transform().position();
}

bool wolfSheep::InState(const char* state) const {
    return wolfanimator->IsInState(0, state);
}

bool wolfSheep::Eating() const {
    return InState("EatingLeft") || InState("EatingRight");
}

void wolfSheep::MoveWolfToward(const Vector3& target, float rate) {
    Transform& w = wolf->transform();
    // The rate is in units per second: at 40 and a frame of 0.02 s the wolf covers at most 0.8.
    // MoveTowards stops on the target, so calls after arrival leave the wolf in place.
    w.SetPosition(Vector3::MoveTowards(w.position(), target, rate * Time::deltaTime()));
}

void wolfSheep::TurnAround() {
    wolfanimator->SetBool("TurnAround", true);
    // The turning condition can hold for many frames; this guard starts the sound once, and
    // AttackCue arms it again.
    if (canPlayLeaveLedge) {
        canPlayLeaveLedge = false;
        leaveLedge.Start();
        sniffLedge.Stop(kFade);
    }
}

void wolfSheep::AttackCue() {
    // Called on every frame of an attack, so the guard lets the first call through; the world
    // reset re-arms it.
    if (!canPlayAttack) return;
    canPlayAttack = false;
    platform::AudioSystem::Get().PlayOneShot("event:/Environment/EMY_Dog_Attack", transform().position());
    leaveLedge.Stop(kFade);
    sniffLedge.Stop(kFade);
    canPlayLeaveLedge = true;
}

void wolfSheep::OnUpdate() {
    // 1.
    const Vector3 bitePos = wolfCollider->transform().position();
    // The held sounds follow the bite volume, while the one-shots play at this object's own
    // position.
    for (auto* e : {&eatStart, &eatSheep, &sniffLedge, &leaveLedge})
        e->Set3DPosition(bitePos);
    // 2.
    if (canPlayIdleSound && InState("Idle")) {
        canPlayIdleSound = false;
        platform::AudioSystem::Get().PlayOneShot("event:/Environment/EMY_Dog_Ambiance",
                                                 transform().position());
    }
    // 3.
    if (reset_.noOneCanSee()) WorldResetStep();
    // 4.
    if (InState("Idle")) wolfanimator->SetBool("Reset", false);
    // 5.
    const Vector3 heroAt = player->transform().position();
    const Vector3 wolfAt = wolf->transform().position();
    // Positive while the hero is left of the wolf: with the wolf at x 100 and the hero at 85 it is
    // 15, enough to rouse an idle wolf in step 11. To its right the value is negative, so that
    // test passes at any distance.
    const float dx = wolfAt.x - heroAt.x;
    auto& bite = wolfCollider->Need<wolfHit>();
    // 6.
    if (!chaseSheep) HeroPart(dx, heroAt.y - wolfAt.y, bite);
    // 7.
    const float ds = Vector3::Distance(wolf->transform().position(), sheep->transform().position());
    SheepPart(bite);
    // 8.
    if (bite.killSheep) {
        sheep->Need<PickupScript>().SetEnabled(false);
        sheep->Need<platform::CapsuleCollider>().SetEnabled(false);
        sheep->Need<platform::Rigidbody>().angularDrag = 20;
        sheepEnergy->SetActive(false);
        DestroySpring(*sheep);
        // killSheep stays up until the reset, so this block repeats every frame; ateSheep makes
        // the grab switch off once.
        if (!ateSheep) {
            grabScript->turnOffGrab(true);
            ateSheep = true;
        }
    }
    // 9.
    if (bite.hitSheep) StartRoutine("removeRaycast");
    // 10.
    if (bite.killPlayer) {
        // Seen once per bite, since wolfHit lowers killPlayer later in the same frame. The sheep's
        // two components switched off here stay off until WorldResetStep.
        auto& grab = grabBox->Need<GrabPickups>();
        grab.isRaycastLifting = false;
        grab.setShootEnergy(false);
        sheep->Need<PickupScript>().SetEnabled(false);
        sheep->Need<platform::CapsuleCollider>().SetEnabled(false);
        sheepEnergy->SetActive(false);
        DestroySpring(*sheep);
    }
    // 11.
    if ((wolfIdle && dx < 20) || (wolfIdle && ds < 70)) {
        wolfIdle = false;
        wolfUp = true;
    }
    // 12.
    if (wolfUp) {
        // A chase or a bite on the left lowers wolfUp in steps 6 and 7, before this point, so the
        // walk to the edge does not pull against those moves.
        if (canPlayDogStand) {
            canPlayDogStand = false;
            platform::AudioSystem::Get().PlayOneShot("event:/Environment/EMY_Dog_Stand",
                                                     transform().position());
            sniffLedge.Start();
        }
        wolfanimator->SetBool("StandUp", true);
        MoveWolfToward(At(wolfEndPos), 50);
    }
    // 13.
    if ((wolfEatSheepLeft || wolfEatSheepRight) && Eating()) stickSheep = true;
    // 14.
    EatingSounds();
}

// Runs on every frame in which noOneCanSee() holds. wolfHit clears its flags later in the frame,
// so after a bite the first pass is partly overwritten by the steps that follow, and the state
// settles on the next pass.
void wolfSheep::WorldResetStep() {
    wolfUp = false;
    wolfChase = false;
    canEatLeft = false;
    chaseSheep = false;
    ateSheep = false;
    wolfEatLeft = false;
    wolfEatRight = false;
    wolfEatSheepLeft = false;
    wolfEatSheepRight = false;
    stickSheep = false;
    wolfIdle = true;
    wolf->transform().SetPosition(wolfStartPos);
    wolfanimator->SetBool("Reset", true);
    wolfanimator->SetBool("StandUp", false);
    wolfanimator->SetBool("TurnAround", false);
    wolfanimator->SetBool("Attack", false);
    canPlayEatAlSound = true;
    canPlayDogStand = true;
    canPlayAttack = true;
    sheep->Need<PickupScript>().SetEnabled(true);
    sheep->Need<platform::CapsuleCollider>().SetEnabled(true);
    sheep->Need<platform::Rigidbody>().angularDrag = 0.05f;
    eatStart.Stop(kFade);
    eatSheep.Stop(kFade);
}

void wolfSheep::HeroPart(float dx, float heroAbove, wolfHit& bite) {
    // 6.1
    if (dx < -10 && heroAbove < 10 && !bite.hitPlayer && !myCheckpoint->Need<Checkpoint>().playerEntered &&
        !wolfEatSheepRight && !wolfEatSheepLeft) {
        // Wolf at x 100 and hero at 112 gives -12 and starts a chase; at 108 it gives -8 and does
        // not. Once raised, wolfChase lasts until a catch or the reset, even if he runs back to
        // the left.
        TurnAround();
        wolfChase = true;
    }
    // 6.2, 6.3
    if (bite.hitPlayer && !wolfChase) wolfEatLeft = true;
    if (bite.hitPlayer && wolfChase) {
        GrabPlayer = true;
        // Lowering this makes the test for wolfEatLeft true from the next frame on, so both eating
        // flags end up raised. The left branch therefore also checks wolfEatRight, and the right
        // one wins.
        wolfChase = false;
        wolfEatRight = true;
    }
    // 6.4
    if (GrabPlayer) {
        GrabPlayer = false;
        player->transform().SetPosition(At(wolfEatRightPos));
    }
    // 6.5
    if (wolfEatRight) {
        wolfanimator->SetBool("Attack", true);
        Transform& w = wolf->transform();
        Vector3 p = w.position();
        // Closes a share of the gap in x: at 0.01 s the share is 0.4, so a gap of 10 shrinks by 4.
        // The cap of 1 stops a frame longer than 0.025 s from overshooting.
        p.x += (At(playerWolfPos).x - 26 - p.x) * std::min(1.f, 40 * Time::deltaTime());
        w.SetPosition(p);
        AttackCue();
    }
    // 6.6
    if (wolfEatLeft && !wolfEatRight) {
        wolfUp = false;
        wolfanimator->SetBool("Attack", true);
        const Vector3 eatAt = At(wolfEatPos);
        MoveWolfToward(eatAt, 40);
        AttackCue();
        Transform& hero = player->transform();
        // He rides in the jaws until within 5 of the eating place, then slides to a spot 2 beside
        // it. That spot must stay inside the 5, or he would jump back to the jaws.
        if (Vector3::Distance(hero.position(), eatAt) > 5)
            hero.SetPosition(At(wolfMouth));
        else
            hero.SetPosition(
                Vector3::MoveTowards(hero.position(), eatAt + Vector3(2, 0, 0), 99 * Time::deltaTime()));
    }
    // 6.7
    if (wolfChase) {
        wolfUp = false;
        MoveWolfToward(At(wolfChasePos), 40);
    }
}

void wolfSheep::SheepPart(wolfHit& bite) {
    // Read again because HeroPart may have moved the wolf since the caller took its position.
    const Vector3 wolfAt = wolf->transform().position();
    const Vector3 sheepAt = sheep->transform().position();
    // 7.1
    if (wolfAt.x - sheepAt.x < -20 && sheepAt.y - wolfAt.y < 20 && !wolfChase && !bite.killSheep &&
        !bite.hitPlayer) {
        TurnAround();
        chaseSheep = true;
    }
    // 7.2, 7.3
    if (bite.killSheep && !chaseSheep && !bite.hitPlayer) wolfEatSheepLeft = true;
    if (bite.killSheep && chaseSheep && !bite.hitPlayer) {
        // As with the hero, the left flag follows on the next frame because killSheep stays up;
        // the branches below give the right one precedence.
        chaseSheep = false;
        wolfEatSheepRight = true;
        GrabSheep = true;
    }
    Transform& s = sheep->transform();
    // 7.4
    if (GrabSheep && !bite.hitPlayer && !wolfEatSheepLeft) {
        GrabSheep = false;
        s.SetPosition(At(wolfEatRightPos) + Vector3(2, 2, 0));
        // Stops physics from moving the sheep, whose pose the next step rewrites every frame.
        sheep->Need<platform::Rigidbody>().constraints = platform::Freeze::All;
    }
    // 7.5
    if (wolfEatSheepRight) {
        wolfanimator->SetBool("Attack", true);
        s.SetPositionAndRotation(At(wolfEatRightPos) + Vector3(-4, 2, 0), Quaternion::identity());
        // Lets step 2 play the ambience again once the animator is back in Idle.
        canPlayIdleSound = true;
        AttackCue();
    }
    // 7.6
    if (wolfEatSheepLeft && !wolfEatSheepRight) {
        wolfUp = false;
        wolfanimator->SetBool("Attack", true);
        const Vector3 eatAt = At(wolfEatPos);
        MoveWolfToward(eatAt, 40);
        canPlayIdleSound = true;
        AttackCue();
        // A latch: within 9 the sheep leaves the jaws and is pinned about 2 from the eating place.
        // Step 13 raises the same flag when an eating state begins, even if the sheep is still
        // farther off.
        if (Vector3::Distance(s.position(), eatAt) < 9)
            stickSheep = true;
        else if (!stickSheep)
            s.SetPosition(At(wolfMouth));
        if (stickSheep) s.SetPositionAndRotation(eatAt + Vector3(0.5f, 1.9f, 0), Quaternion::identity());
    }
    // 7.7
    if (chaseSheep) {
        wolfUp = false;
        MoveWolfToward(At(wolfChasePos), 40);
    }
}

void wolfSheep::EatingSounds() {
    if (!canPlayEatAlSound) return;
    const bool eating = Eating();
    if ((wolfEatLeft || wolfEatRight) && eating) {
        canPlayEatAlSound = false;
        eatStart.Start();
    }
    // Tested again because the hero's sound may just have used the guard; one eating sound starts
    // per reset, his first.
    if (canPlayEatAlSound && (wolfEatSheepLeft || wolfEatSheepRight) && eating) {
        canPlayEatAlSound = false;
        eatSheep.Start();
        sniffLedge.Stop(kFade);
    }
}

Routine wolfSheep::removeRaycast() {
    {
        // The inner scope ends this reference before the wait, so it is not held across the 2 s.
        auto& grab = grabBox->Need<GrabPickups>();
        grab.isRaycastLifting = false;
        grab.setShootEnergy(false);
    }
    co_await WaitSeconds(2);
    wolfCollider->Need<wolfHit>().hitSheep = false;
}
