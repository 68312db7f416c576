/*
 * Turns a burning sheep's entry into one timed run of BurnIt. The trigger callbacks set burnWood,
 * OnUpdate starts the routine and uses canBurnWood to keep it from starting twice, and canStop
 * marks the stretch in which leaving still cancels. The world reset stops the routine wherever it
 * is and silences what it started.
 */
#include "world/burnStuff.h"

#include "creatures/sheepShenanigans.h"
#include "hero/PickupScript.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/FireEmitters.h"

PLATFORM_REGISTER(burnStuff, platform::Behaviour,
                  FIELDS(PlankOne, PlankTwo, PlankThree, PlankFour, boulderOne, boulderTwo, boulderThree,
                         boulderFour, flameOne, flameTwo, flameThree, flameFour, mySheep, burnWood,
                         canBurnWood, canStop, player),
                  ROUTINES(BurnIt))

namespace {
constexpr int kRollInPlane =
    platform::Freeze::PositionZ | platform::Freeze::RotationY | platform::Freeze::RotationZ;
} // namespace

void burnStuff::SetFlames(bool on) {
    SetEmission({&flameOne, &flameTwo, &flameThree, &flameFour}, on);
}

void burnStuff::OnStart() {
    woodBurnSound =
        platform::AudioSystem::Get().CreateInstance("event:/Environment/ENV_Dead_Sheep_On_Fire_Start", this);
    player = GameObject::Find("Player");
    for (const Ref<GameObject>* plank : {&PlankOne, &PlankTwo, &PlankThree, &PlankFour}) {
        auto& body = (*plank)->Need<platform::Rigidbody>();
        // Kinematic and fully frozen, the planks hold still until BurnIt undoes both; the boulders
        // are held by their constraints alone.
        body.isKinematic = true;
        body.constraints = platform::Freeze::All;
    }
    for (const Ref<GameObject>* boulder : {&boulderOne, &boulderTwo, &boulderThree, &boulderFour})
        (*boulder)->Need<platform::Rigidbody>().constraints = platform::Freeze::All;
    SetFlames(false);
}

void burnStuff::OnTriggerBegin(platform::Collider& other) {
    GameObject& entering = other.gameObject();
    // The tag is tested first, so PickupScript is asked for only on a Pickup object.
    if (!entering.CompareTag("Pickup") || !entering.Need<PickupScript>().issheep) return;
    mySheep = &entering;
    // Fire is read at entry, so the sheep must already be burning when it comes in.
    if (entering.Need<sheepShenanigans>().onFire) burnWood = true;
}

void burnStuff::OnTriggerEnd(platform::Collider& other) {
    // Any Pickup leaving counts, not just the sheep. Once canStop is false, leaving changes
    // nothing: burnWood stays true and canBurnWood false, so the sequence cannot run again before
    // the world reset.
    if (!other.CompareTag("Pickup") || !canStop) return;
    StopRoutine("BurnIt");
    burnWood = false;
    canBurnWood = true;
}

Routine burnStuff::BurnIt() {
    // Timeline in seconds from here: fire and sound at 2, boulders at 6, planks at 6.2, rock sound
    // at 7.2, fire out at 8.2. Stopping during the first wait leaves nothing to undo, as neither
    // flames nor sound have begun.
    canStop = true;
    co_await WaitSeconds(2);
    woodBurnSound.Start();
    soundOn_ = true;
    canStop = false;
    SetFlames(true);
    co_await WaitSeconds(4);
    for (const Ref<GameObject>* boulder : {&boulderOne, &boulderThree, &boulderFour})
        (*boulder)->Need<platform::Rigidbody>().constraints = kRollInPlane;
    // This boulder also keeps its x position frozen, so it can move only vertically.
    boulderTwo->Need<platform::Rigidbody>().constraints = kRollInPlane | platform::Freeze::PositionX;
    co_await WaitSeconds(0.2f);
    for (const Ref<GameObject>* plank : {&PlankOne, &PlankTwo, &PlankThree, &PlankFour}) {
        auto& body = (*plank)->Need<platform::Rigidbody>();
        // Replaces the full freeze, leaving only z locked, before the body is handed over to
        // physics.
        body.constraints = platform::Freeze::PositionZ;
        body.isKinematic = false;
    }
    co_await WaitSeconds(1);
    platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Falling_Rocks", transform().position());
    co_await WaitSeconds(1);
    SetFlames(false);
    woodBurnSound.Stop(platform::StopMode::AllowFadeOut);
    soundOn_ = false;
}

void burnStuff::OnUpdate() {
    woodBurnSound.Set3DPosition(transform().position());
    if (burnWood && canBurnWood) {
        // burnWood stays true while the sheep is inside; without this the routine would be started
        // every frame.
        canBurnWood = false;
        StartRoutine("BurnIt");
    }
    if (!reset_.noOneCanSee()) return;
    burnWood = false;
    // Cancels the remaining steps first, so that a pending wait cannot relight the flames put out
    // below.
    StopRoutine("BurnIt");
    SetFlames(false);
    canBurnWood = true;
    // A death while the barrier burns would leave its fire sound playing into the next life.
    if (soundOn_) {
        soundOn_ = false;
        woodBurnSound.Stop(platform::StopMode::AllowFadeOut);
    }
}
