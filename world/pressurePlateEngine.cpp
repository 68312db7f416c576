/*
 * Turns contacts into one pressed state, ison, and drives the plate mesh, gears, flaps and sounds
 * from it. The contact callbacks set ison and one presence flag per kind of weight; OnUpdate then
 * applies the releases that contacts do not report and runs whichever set-ups the scene flags
 * select. Its steps share state, so their order matters: vanished balls are forgotten before the
 * world reset looks at rockIsOn, and the proximity rule settles ison before the flaps, bridge and
 * mesh read it. Sounds are guarded by pairs of canPlay flags, which turn a lasting state into
 * single events.
 */
#include "world/pressurePlateEngine.h"

#include <algorithm>

#include "hero/pickupTuvo.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Contact.h"
#include "world/bridge.h"
#include "world/door.h"
#include "world/pushGear.h"

// The event instances, reset_ and balls_ are not in the field list; OnStart creates the instances.
PLATFORM_REGISTER(pressurePlateEngine, platform::Behaviour,
                  FIELDS(ison, GearMoving, cancloseBridge, StepOnButton, StepOffButton, canPlayStep, mainGear,
                         plate, plateDown, myDoor, gearSpeed, plateStartPos, plateEndPos, myBridge,
                         bridgeButton, pushGear, flipButton, flipperOne, flipperTwo, fOneSP, fOneEP,
                         fOneDetect, player, rotateUp, rotateDown, dropTuvo, canUseExtraObj, extraObj,
                         extraObjDistance, extracanPutOn, pipeButton, rockIsOn, pushableIsOn, tuvoIsOn,
                         schnitzelIsOn, pickupIsOn, ballUnfreezerIsOn, playerIsOn, isBridgeHouse,
                         canPlayBridgeHouseGearOff, canPlayBridgeHouseGearOn, isFlapButton, canPlayFlapsOpen,
                         canPlayFlapsClose, canPlayFlapsThud, flipOpener, flipCloser, canPlayStepOn,
                         canPlayStepOff, bossOneButton, hitobjectName))

namespace {
// Gear axes in the gear's own space.
const Vector3 kLeft(-1, 0, 0), kRight(1, 0, 0), kBack(0, 0, -1), kForward(0, 0, 1);

const char* Flag(bool b) {
    return b ? "true" : "false";
}

// A crate is known by its tag or by its exact name. The hold and end callbacks both ask here, so a
// crate that set pushableIsOn also clears it.
bool IsCrate(const GameObject& g) {
    return g.CompareTag("Pushable") || g.name == "AmmoCrate";
}

// A flap's pose: theta degrees about the world's z axis.
Quaternion R(float theta) {
    return Quaternion::AngleAxis(theta, Vector3(0, 0, 1));
}

// Closes a share of the remaining angle per frame: at 60 frames per second the factor is 6/60 =
// 0.1, so a flap 90 degrees away turns 9 degrees, then 8.1. The swing slows toward its end, which
// is why Flippers tests for nearness and not for arrival.
void Ease(GameObject& flap, const Quaternion& target) {
    Transform& t = flap.transform();
    t.SetRotation(Quaternion::Lerp(t.rotation(), target, 6 * Time::deltaTime()));
}
} // namespace

void pressurePlateEngine::OnStart() {
    player = GameObject::Find("Player");
    // Both ends of the travel are world positions taken once, before the mesh has moved. Reading
    // them later would take a half-sunk mesh for the rest position.
    plateStartPos = plate->transform().position();
    plateEndPos = plateDown->transform().position();
    ison = false;
    canPlayFlapsOpen = true;
    auto& audio = platform::AudioSystem::Get();
    tinyGearSpin = audio.CreateInstance("event:/Environment/OBJ_Tiny_House_Gear_Spin", this);
    tinyGearStop = audio.CreateInstance("event:/Environment/OBJ_Tiny_House_Gear_Spin_Stop", this);
    pressurePadOff = audio.CreateInstance("event:/Environment/OBJ_Pressure_Pad_On_Start", this);
    pressurePadOn = audio.CreateInstance("event:/Environment/OBJ_Pressure_Pad_On_Start", this);
    // The proximity rule normally goes live when a weight leaves; this plate has it live before
    // anything has touched it.
    if (bossOneButton) extracanPutOn = true;
}

// Scaling by the frame time keeps the speed independent of the frame rate: 90 degrees per second
// at 60 frames per second is 1.5 degrees a call. The sign of the axis gives the direction.
void pressurePlateEngine::Turn(const Vector3& axis) {
    mainGear->transform().Rotate(axis * (gearSpeed * Time::deltaTime()), Space::Self);
}

void pressurePlateEngine::OnUpdate() {
    ForgetGoneBalls();
    const Vector3 here = transform().position();
    auto& audio = platform::AudioSystem::Get();
    constexpr auto fade = platform::StopMode::AllowFadeOut;

    // 1. Sound positions.
    for (platform::EventInstance* i : {&tinyGearSpin, &tinyGearStop, &pressurePadOff, &pressurePadOn})
        i->Set3DPosition(here);

    // 2. Pad and flap sounds.
    if (ison) {
        // Each of the two flags arms the other, so a press lasting many frames starts the pad
        // sound once, and the next start needs a release in between. The flap flags below work the
        // same way.
        if (canPlayStepOn) {
            canPlayStepOn = false;
            canPlayStepOff = true;
            pressurePadOn.Start();
            pressurePadOff.Stop(fade);
        }
        if (isFlapButton && canPlayFlapsOpen) {
            canPlayFlapsOpen = false;
            canPlayFlapsClose = true;
            audio.PlayOneShot("event:/Environment/OBJ_Flaps_Start_Open", here);
        }
    } else {
        if (canPlayStepOff) {
            canPlayStepOff = false;
            pressurePadOff.Start();
            pressurePadOn.Stop(fade);
            canPlayStepOn = true;
        }
        if (isFlapButton && canPlayFlapsClose) {
            canPlayFlapsOpen = true;
            canPlayFlapsClose = false;
            audio.PlayOneShot("event:/Environment/OBJ_Flaps_Start_Close", here);
        }
    }

    // 3. World reset: a ball on the plate keeps it down, except on the pipe's plate.
    if (reset_.noOneCanSee()) {
        // rockIsOn is current here because ForgetGoneBalls has already run. The pipe's plate is
        // released in either case.
        if (!rockIsOn) ison = false;
        if (pipeButton) ison = false;
    }

    // 4. Proximity rule.
    if (canUseExtraObj) {
        // With extraObjDistance at 3, an object at 2 presses the plate, and one at 4 leaves it
        // pressed only for the hero or the dog. At exactly 3 neither line applies and ison keeps
        // its value. A resting weight clears extracanPutOn, so the rule cannot release a plate
        // that a crate holds down.
        const float e = Vector3::Distance(here, extraObj->transform().position());
        if (e < extraObjDistance && extracanPutOn) ison = true;
        if (e > extraObjDistance && extracanPutOn) ison = playerIsOn || tuvoIsOn;
    }

    // 5. Flipper set-up.
    if (flipButton) Flippers();

    // 6. Gate set-up.
    if (!bridgeButton && !flipButton && myDoor) {
        // The gear follows the gate's own motion and not ison, so it stands still once the gate
        // has stopped, even with the plate still down.
        door& gate = myDoor->Need<door>();
        if (gate.movingUp && gate.ismoving) Turn(kLeft);
        if (gate.movingDown && gate.ismoving) Turn(kRight);
    }

    // 7. Bridge-house gear sounds.
    if (isBridgeHouse) {
        // Runs after the proximity rule, so a press made by the extra object also starts the gear
        // sound.
        if (ison && canPlayBridgeHouseGearOn) {
            canPlayBridgeHouseGearOff = true;
            canPlayBridgeHouseGearOn = false;
            tinyGearSpin.Start();
        }
        if (!ison && canPlayBridgeHouseGearOff) {
            canPlayBridgeHouseGearOff = false;
            canPlayBridgeHouseGearOn = true;
            tinyGearSpin.Stop(fade);
            tinyGearStop.Start();
        }
    }

    // 8. Bridge set-up.
    if (bridgeButton) {
        bridge& deck = myBridge->Need<bridge>();
        if (deck.closed) tinyGearSpin.Stop(fade);
        if (deck.closed && cancloseBridge) {
            // Clearing canPlayBridgeHouseGearOff keeps step 7 from playing the stop sound a second
            // time when the plate is released. cancloseBridge limits this block to one run per
            // closing until a world reset arms it again.
            if (isBridgeHouse && canPlayBridgeHouseGearOff) {
                canPlayBridgeHouseGearOff = false;
                tinyGearSpin.Stop(fade);
                tinyGearStop.Start();
            }
            cancloseBridge = false;
        }
        if (!ison) GearMoving->Need<platform::AudioSource>().Stop();
        if (reset_.noOneCanSee()) cancloseBridge = true;
        // The gear train spins idle until the missing gear is slotted in.
        if (ison && !pushGear->Need<::pushGear>().inPlace) {
            // The type is written ::pushGear in the condition because the member of the same name
            // hides it inside this class.
            Turn(kBack);
            auto& loop = GearMoving->Need<platform::AudioSource>();
            if (!loop.isPlaying()) loop.Play();
        }
        // These two follow the deck's motion, whatever the plate is doing, so the gear keeps
        // turning while the deck moves after a release.
        if (deck.movingUp && deck.ismoving) Turn(kBack);
        if (deck.movingDown && deck.ismoving) Turn(kForward);
    }

    // 9. Plate travel and clicks.
    Transform& mesh = plate->transform();
    // The mesh covers about a sixth of the remaining gap per frame at 60 frames per second
    // (10/60), quick at first and then settling.
    mesh.SetPosition(
        Vector3::Lerp(mesh.position(), ison ? plateEndPos : plateStartPos, 10 * Time::deltaTime()));
    auto& on = StepOnButton->Need<platform::AudioSource>();
    auto& off = StepOffButton->Need<platform::AudioSource>();
    // canPlayStep is true while the next click due is the press. It flips only when a click really
    // starts, so if that source is still playing, the click is tried again next frame.
    if (ison && canPlayStep && !on.isPlaying()) {
        on.Play();
        canPlayStep = false;
    }
    if (!ison && !canPlayStep && !off.isPlaying()) {
        off.Play();
        canPlayStep = true;
    }

    // 10. The hero walked away without his exit being reported; a crate does not hold the plate here.
    if (Vector3::Distance(player->transform().position(), here) > 20 && playerIsOn && !rockIsOn &&
        !tuvoIsOn && !schnitzelIsOn && !pickupIsOn && !ballUnfreezerIsOn) {
        // playerIsOn has to go too, or the proximity rule would go on counting the hero as a
        // weight.
        ison = false;
        playerIsOn = false;
    }

    // 11. The dog was taken into the bag.
    if (tuvoIsOn && player->Need<pickupTuvo>().grabbed) {
        ison = false;
        tuvoIsOn = false;
    }
}

void pressurePlateEngine::Flippers() {
    // Both distances before the flaps move this frame.
    const Vector3 detect = fOneDetect->position();
    // a is the distance to the pressed end and b to the released end. Easing flipperOne first
    // could move the detect point and shift the result by a frame.
    const float a = Vector3::Distance(detect, fOneEP->position());
    const float b = Vector3::Distance(detect, fOneSP->position());
    rotateUp = ison;
    rotateDown = !ison;
    // A closer and an opener swing the first flap between the same two angles in opposite order: a
    // press takes a closer from -90 to 0 and an opener from 0 to -90.
    if (flipCloser) Ease(*flipperOne, ison ? R(0) : R(-90));
    if (flipOpener) Ease(*flipperOne, ison ? R(-90) : R(0));
    // The gap between 0.1 and 0.2 keeps the thud from repeating. A flap at 0.15 neither arms nor
    // plays it; it must first pass 0.2 from both markers, then come within 0.1 of one.
    if (a > 0.2f && b > 0.2f) { // between its markers
        canPlayFlapsThud = true;
        Turn(ison ? kLeft : kRight);
    }
    if (a < 0.1f || b < 0.1f) { // at a marker
        rotateUp = rotateDown = false;
        if (canPlayFlapsThud && isFlapButton) {
            canPlayFlapsThud = false;
            platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_Flaps_Thud",
                                                     transform().position());
        }
    }
    // The second flap mirrors the first, resting at 180 where the first rests at 0. It has no
    // markers of its own: the first flap's distances decide the gear and the thud for both.
    if (flipCloser) Ease(*flipperTwo, ison ? R(180) : R(-90));
    if (flipOpener) Ease(*flipperTwo, ison ? R(-90) : R(180));
}

void pressurePlateEngine::OnLateUpdate() {
    // The drop button releases the plate only when no crate, pickup or hero is known to be on it,
    // and not on the bridge's or the pipe's plate.
    if (platform::Input::GetButtonDown("Tuvodrop") && !bridgeButton && !pipeButton && !pushableIsOn &&
        !pickupIsOn && !playerIsOn) {
        dropTuvo = true;
        ison = false;
    }
    if (platform::Input::GetButtonUp("Tuvodrop")) dropTuvo = false;
}

void pressurePlateEngine::OnContactBegin(const platform::Contact& contact) {
    const GameObject& other = contact.gameObject();
    const bool weight = other.CompareTag("Schnitzel");
    if (weight)
        platform::AudioSystem::Get().PlayOneShot("event:/Environment/OBJ_House_Weight_Impact",
                                                 transform().position());
    // ison is still false on the first touch, since the hold callback is what sets it, so the gear
    // is heard from the moment of impact.
    if (isBridgeHouse && !ison && (weight || other.CompareTag("Player") || other.CompareTag("Tuvo")))
        tinyGearSpin.Start();
}

void pressurePlateEngine::OnContactHold(const platform::Contact& contact) {
    GameObject& other = contact.gameObject();
    hitobjectName = other.name;
    // Pressing also suspends the proximity rule, which would otherwise release the plate whenever
    // the extra object is far away.
    auto press = [this](bool& presence) {
        ison = true;
        extracanPutOn = false;
        presence = true;
    };
    if (other.CompareTag("Player")) press(playerIsOn);
    if (other.CompareTag("Tuvo")) press(tuvoIsOn);
    if (IsCrate(other)) press(pushableIsOn);
    if (other.CompareTag("ballUnfreezer")) {
        const Ref<GameObject> ball(&other);
        // This callback repeats for as long as the ball rests here, so the search keeps each ball
        // in the list once.
        if (std::find(balls_.begin(), balls_.end(), ball) == balls_.end()) balls_.push_back(ball);
        press(rockIsOn);
        ballUnfreezerIsOn = true;
    }
    if (other.CompareTag("Schnitzel")) press(schnitzelIsOn);
    if (other.CompareTag("Pickup")) press(pickupIsOn);
}

void pressurePlateEngine::OnContactEnd(const platform::Contact& contact) {
    GameObject& other = contact.gameObject();
    if (other.CompareTag("Player")) {
        Debug::Info(std::string("schnitzel: ") + Flag(schnitzelIsOn) + "; pickup: " + Flag(pickupIsOn) +
                        "; tuvoIsOn: " + Flag(tuvoIsOn),
                    &gameObject());
        // The hero's exit leaves the plate down for a weight, a pickup or the dog. The other exits
        // below release it outright and count on the hold callback to press it again for whatever
        // remains.
        if (!schnitzelIsOn && !pickupIsOn && !tuvoIsOn) ison = false;
        extracanPutOn = true;
        playerIsOn = false;
    }
    if (other.CompareTag("Tuvo")) {
        Debug::Info("tuvo leaving", &gameObject());
        ison = false;
        extracanPutOn = true;
        tuvoIsOn = false;
    }
    if (IsCrate(other)) {
        Debug::Info("Pushable leaving", &gameObject());
        ison = false;
        extracanPutOn = true;
        pushableIsOn = false;
    }
    if (other.CompareTag("ballUnfreezer")) {
        std::erase(balls_, Ref<GameObject>(&other));
        BallLeft();
    }
    if (other.CompareTag("Schnitzel")) {
        Debug::Info("Schnitzel leaving", &gameObject());
        ison = false;
        extracanPutOn = true;
        schnitzelIsOn = false;
    }
    if (other.CompareTag("Pickup")) {
        Debug::Info("Pickup leaving", &gameObject());
        ison = false;
        extracanPutOn = true;
        pickupIsOn = false;
    }
}

// Call this after balls_ has been updated. With two balls and one leaving, the list still holds
// one, so both ball flags stay true although ison drops until the next hold.
void pressurePlateEngine::BallLeft() {
    Debug::Info("ballUnfreezer leaving", &gameObject());
    ison = false;
    extracanPutOn = true;
    rockIsOn = ballUnfreezerIsOn = !balls_.empty();
}

// A ball destroyed or switched off on the plate reports no exit: its going counts as its leaving, so a
// plate is never held down, nor spared by the world reset, by a ball that is no longer there.
void pressurePlateEngine::ForgetGoneBalls() {
    const size_t before = balls_.size();
    std::erase_if(balls_, [](const Ref<GameObject>& b) {
        // The empty reference has to be tested first, because the other tests go through it. A
        // ball that has lost its tag counts as gone too.
        return !b || b->isRemoving() || !b->activeInHierarchy() || !b->CompareTag("ballUnfreezer");
    });
    // One call covers any number of balls lost in the same frame, since BallLeft reads only what
    // remains.
    if (balls_.size() != before) BallLeft();
}
