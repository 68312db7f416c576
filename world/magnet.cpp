/*
 * Runs the magnet crane, its zap switch, the safe and the caged wolf, mostly by polling in
 * magnet::OnUpdate. That method reads the switch's isOn to lift or release the safe, and the cage
 * door with the heights of dog and hero to begin a chase. Run moves the wolf and starts a kill
 * routine; both routines go through KillOnce, which a latch limits to one death until the
 * blackout. The canPlay flags are latches too: they turn a state that lasts many frames into a
 * single start of a sound or sequence.
 */
#include "world/magnet.h"

#include <algorithm>
#include <cmath>

#include "creatures/wolfSafeHit.h"
#include "hero/DeathCause.h"
#include "hero/GUIDeaths.h"
#include "hero/lifeControl.h"
#include "hero/playerStopper.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "world/door.h"
#include "world/pressurePlateEngine.h"

PLATFORM_REGISTER(MagnetSwitch, platform::Behaviour,
                  FIELDS(switchregister, isOn, tuvo, player, redbutton, greenbutton, powereffect,
                         powereffectreceiver))
PLATFORM_REGISTER(magnet, platform::Behaviour,
                  FIELDS(playeranimator, mySwitch, mySafe, safePos, speed, canpickup, wolf, wolfRoot,
                         wolfAnimator, myDoorButton, myDoorSwitch, buttonCamControls, player, tuvo, GuiDeath,
                         startRot, safeStartPos, wolfStartPos, chaseTuvo, chasePlayer, tuvoInPos, playerInPos,
                         canTuvoDie, canPlayTuvoDieSequence, idle, canPlayPickup, canPlayMagnetOn,
                         canPlayIdle, canPlayPushSound, canDropSafe, canPlayLeaveCage, canPlayDogBark,
                         canPlayDogAttack),
                  ROUTINES(tuvoDieSequence, corvelDieSequence))
PLATFORM_REGISTER(safeRegister, platform::Behaviour, FIELDS(canpickupsafe))
PLATFORM_REGISTER(safeHitAudio, platform::Behaviour, FIELDS(safehit))
PLATFORM_REGISTER(Cage, platform::Behaviour,
                  FIELDS(speed, switchdistance, magnet, tuvo, CageSwitch, sensor, pulley, liftcheck, arrived,
                         pickitup))

void MagnetSwitch::OnCreated() {
    greenbutton->SetActive(false);
    powereffect->SetActive(false);
    powereffectreceiver->SetActive(false);
    tuvo = GameObject::Find("TUVO");
    player = GameObject::Find("Player");
}

void MagnetSwitch::OnStart() {
    reset_.Find();
}

// Within this class isOn changes only here, so the flag, the two effects and the two buttons
// cannot disagree.
void MagnetSwitch::Show(bool on) {
    isOn = on;
    greenbutton->SetActive(on);
    powereffect->SetActive(on);
    powereffectreceiver->SetActive(on);
    redbutton->SetActive(!on);
}

void MagnetSwitch::OnUpdate() {
    if (reset_.noOneCanSee()) Show(false);
    const float t = Vector3::Distance(transform().position(), tuvo->transform().position());
    // The reach is strict: with switchregister at 4, a dog 3.9 away toggles the switch and one
    // exactly 4 away does not.
    if (platform::TouchControls::GetButtonDown("Zap") && t < switchregister) Show(!isOn);
}

void magnet::OnStart() {
    GuiDeath = GameObject::Find("GUIDeaths");
    player = GameObject::Find("Player");
    tuvo = GameObject::Find("TUVO");
    // The blackout puts wolf and safe back to these three values, so they must be read before
    // either has moved.
    startRot = mySafe->transform().rotation();
    safeStartPos = mySafe->transform().position();
    wolfStartPos = wolf->transform().position();
    auto& audio = platform::AudioSystem::Get();
    magnetOn = audio.CreateInstance("event:/Environment/OBJ_Magnet_On", this);
    dogIdle = audio.CreateInstance("event:/Environment/EMY_Dog_Cage_Idle", this);
    dogLeaveCage = audio.CreateInstance("event:/Environment/EMY_Dog_Leave_Cage", this);
    dogBark = audio.CreateInstance("event:/Environment/EMY_Dog_Cage_Bark", this);
    dogAttack = audio.CreateInstance("event:/Environment/EMY_Dog_Attack", this);
    pushSound = audio.CreateInstance("event:/Environment/ENV_Push_Cart", this);
    reset_.Find();
}

void magnet::OnTriggerHold(platform::Collider& other) {
    // The cart sound does not start here; OnUpdate waits until the animator has really entered its
    // "Push" state.
    if (other.CompareTag("PushCollider")) playeranimator->SetBool("Push", true);
}

void magnet::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("PushCollider")) playeranimator->SetBool("Push", false);
}

// The wolf runs right until it is 1 past its prey; passing the prey's x starts the kill.
void magnet::Run(const Ref<GameObject>& prey, const char* sequence) {
    // dx shrinks as the wolf closes in from the left. With the prey at x 10, a wolf at 9.5 gives
    // 0.5 and runs on; at 10.5 it gives -0.5, which starts the kill while he still runs; at 11 it
    // gives -1 and he stops.
    const float dx = prey->transform().position().x - wolf->transform().position().x;
    if (dx > -1) wolf->transform().Translate(Vector3(40 * Time::deltaTime(), 0, 0), Space::World);
    if (dx < 0 && canPlayTuvoDieSequence) {
        // Both chases share this latch, so whichever prey is passed first starts the only sequence
        // until the blackout arms it again.
        canPlayTuvoDieSequence = false;
        StartRoutine(sequence);
        if (prey == player) {
            player->Need<playerStopper>().disableInput = true;
            playeranimator->SetBool("wolfGrab", true);
        }
    }
    wolfAnimator->SetBool("Reset", false);
    wolfAnimator->SetBool("RunCage", true);
    // This is the full distance, not x alone, so the attack pose can begin up to 5 before the wolf
    // passes the prey. Nothing here takes AttackCage back; the blackout does.
    if (Vector3::Distance(prey->transform().position(), wolf->transform().position()) < 5)
        wolfAnimator->SetBool("AttackCage", true);
}

void magnet::OnUpdate() {
    constexpr auto fade = platform::StopMode::AllowFadeOut;
    auto& audio = platform::AudioSystem::Get();
    const Vector3 wolfAt = wolf->transform().position();
    auto& safeBody = mySafe->Need<platform::Rigidbody>();
    auto& safeHit = mySafe->Need<wolfSafeHit>();
    // 1.
    magnetOn.Set3DPosition(transform().position());
    for (auto* e : {&dogIdle, &dogLeaveCage, &dogBark, &dogAttack, &pushSound})
        e->Set3DPosition(wolfAt);
    // 2.
    if (gameObject().Need<platform::Rigidbody>().velocity().magnitude() < 1) pushSound.Stop(fade);
    const bool pushing = playeranimator->IsInState(0, "Push");
    // The latch is false for as long as a push lasts, so this branch and the next each run once
    // per push and not once per frame.
    if (pushing && canPlayPushSound) {
        canPlayPushSound = false;
        pushSound.Start();
    }
    if (!pushing && !canPlayPushSound) {
        canPlayPushSound = true;
        pushSound.Stop(fade);
    }
    // 3.
    const std::string state = wolfAnimator->currentStateName(0);
    // Each branch spends its own latch and arms those of the states that may follow: idle arms the
    // bark, the bark arms idle and the run, the run arms the attack. A state whose latch is not
    // armed stays silent, as "RunLeft" does before any bark.
    if (state == "Idle_Breathing" && canPlayIdle) {
        canPlayIdle = false;
        canPlayDogBark = true;
        // The blackout re-arms the latch in each of its frames; a breath still sounding is not begun again.
        if (dogIdle.playbackState() != platform::PlaybackState::Playing) dogIdle.Start();
        dogAttack.Stop(fade);
    }
    if (state == "Idle-to-Barking" && canPlayDogBark) {
        canPlayDogBark = false;
        canPlayIdle = true;
        canPlayLeaveCage = true;
        dogIdle.Stop(fade);
        dogBark.Start();
    }
    if (state == "RunLeft" && canPlayLeaveCage) {
        canPlayLeaveCage = false;
        canPlayDogAttack = true;
        dogIdle.Stop(fade);
        dogBark.Stop(fade);
        dogLeaveCage.Start();
    }
    if (state == "AttackLeft" && canPlayDogAttack) {
        Debug::Info("ATTACKLEFT");
        canPlayDogAttack = false;
        dogLeaveCage.Stop(fade);
        dogAttack.Start();
    }
    // 4. A kill sequence left waiting would fire in the next life: both stop in every blackout frame.
    if (reset_.noOneCanSee()) {
        StopRoutine("tuvoDieSequence");
        StopRoutine("corvelDieSequence");
        wolf->transform().SetPosition(wolfStartPos);
        chaseTuvo = false;
        canTuvoDie = true;
        canPlayTuvoDieSequence = true;
        wolfAnimator->SetBool("Reset", true);
        wolfAnimator->SetBool("AttackCage", false);
        wolfAnimator->SetBool("RunCage", false);
        wolfAnimator->SetBool("SafeHit", false);
        playeranimator->SetBool("wolfGrab", false);
        // Must be cleared before section 5 reads it, or the last life's hit would set SafeHit
        // again at once.
        safeHit.wolfGotHit = false;
        // At rest: no spin carried into the next life either.
        safeBody.SetVelocity(Vector3::zero());
        safeBody.SetAngularVelocity(Vector3::zero());
        mySafe->transform().SetPosition(safeStartPos);
        mySafe->transform().SetRotation(startRot);
        // Assigned, not added: any other freeze on the safe is dropped, so it can fall and turn
        // again while z stays fixed.
        safeBody.constraints = platform::Freeze::PositionZ;
        // Takes back the 0.07 offset that a safe hit gives wolfRoot in section 5.
        wolfRoot->transform().SetLocalPosition(Vector3::zero());
        chasePlayer = false;
        canPlayIdle = true;
        canPlayLeaveCage = false;
        canPlayDogBark = false;
    }
    // 5.
    if (safeHit.wolfGotHit) {
        wolfAnimator->SetBool("SafeHit", true);
        // Ends the dog's kill even during its two-second wait. The hero's sequence has no such
        // gap, as it kills before its first wait.
        StopRoutine("tuvoDieSequence");
        // With the door open, section 9 can set both chase flags again in this very frame. They
        // are cleared here on each frame that wolfGotHit holds, ahead of the sections that call
        // Run, and that keeps the wolf where he was hit.
        chaseTuvo = false;
        chasePlayer = false;
        wolfRoot->transform().SetLocalPosition(Vector3(0.07f, 0, 0));
    }
    // 6.
    buttonCamControls->Need<platform::BoxCollider>().SetEnabled(
        tuvoInPos && myDoorButton->Need<pressurePlateEngine>().ison);
    // 7.
    if (chaseTuvo) Run(tuvo, "tuvoDieSequence");
    // 8.
    if (chasePlayer) {
        // While the wolf is still coming the hero loses only his jump; Run takes the rest of his
        // input once the wolf has passed him.
        player->Need<playerStopper>().disableJump = true;
        Run(player, "corvelDieSequence");
    }
    // 9.
    if (myDoorSwitch->Need<door>().doorOpen) {
        // A chase set here first moves the wolf in the next frame, since sections 7 and 8 have
        // already run. Closing the door does not end it: only a safe hit or the blackout clears
        // the flags.
        if (tuvoInPos) chaseTuvo = true;
        if (playerInPos) chasePlayer = true;
    }
    // 10.
    if (idle) wolfAnimator->SetBool("cageIdle", true);
    // 11.
    const float wy = wolf->transform().position().y;
    // Being on the wolf's level means less than 5 apart in height; the distance along x plays no
    // part.
    tuvoInPos = std::abs(wy - tuvo->transform().position().y) < 5;
    wolfAnimator->SetBool("CanBark", playerInPos || tuvoInPos);
    playerInPos = std::abs(wy - player->transform().position().y) < 5;
    // 12.
    const Vector3 hold = safePos->position();
    const float s = Vector3::Distance(mySafe->transform().position(), hold);
    // The pull quickens as the safe nears the hold point: at 20 away the rate is 5, at 8 it is 10
    // and at 3 it is 50. From 10 to 15, and at exactly 5, no test matches and the last rate stays,
    // so a safe coming from 20 is still pulled at 5 when it is 12 away.
    if (s > 15) speed = 5;
    if (s > 5 && s < 10) speed = 10;
    if (s < 5) speed = 50;
    // Only x is compared, so a safe lying far below the magnet can be taken as long as it is less
    // than 3 to the side.
    canpickup = std::abs(mySafe->transform().position().x - hold.x) < 3;
    const bool on = mySwitch->Need<MagnetSwitch>().isOn;
    // 13.
    if (on && canPlayMagnetOn) {
        canPlayMagnetOn = false;
        magnetOn.Start();
    }
    // 14.
    if (!on) {
        canPlayPickup = true;
        // A spent latch means the magnet sound was started, so the switch-off sound plays once at
        // the change and not in each frame the magnet is off.
        if (!canPlayMagnetOn) {
            canPlayMagnetOn = true;
            magnetOn.Stop(fade);
            audio.PlayOneShot("event:/Environment/OBJ_Magnet_Off", transform().position());
        }
        safeBody.useGravity = true;
        safeBody.isKinematic = false;
        // Set only by a real pickup, so switching off an empty magnet makes no drop sound.
        if (canDropSafe) {
            canDropSafe = false;
            audio.PlayOneShot("event:/Environment/OBJ_Safe_Down", transform().position());
        }
    }
    // 15.
    if (on && canpickup) {
        if (canPlayPickup) {
            canPlayPickup = false;
            canDropSafe = true;
            audio.PlayOneShot("event:/Environment/OBJ_Safe_Up", transform().position());
        }
        // Gravity and forces must be off the body while its position is written directly below, or
        // they would pull against the magnet.
        safeBody.useGravity = false;
        safeBody.isKinematic = true;
        // The share of the remaining way covered in this frame, capped at 1 so the safe cannot
        // pass the hold point. At rate 50 a frame of 0.01 s gives 0.5, while one of 0.03 s gives
        // 1.5, cut to 1.
        const float k = std::min(1.f, speed * Time::deltaTime());
        mySafe->transform().SetPosition(Vector3::Lerp(mySafe->transform().position(), hold, k));
        // Held at its start rotation, so a drop begins level however the safe lay when it was
        // taken.
        mySafe->transform().SetRotation(startRot);
    }
}

void magnet::KillOnce(bool eaten) {
    // The dog's death and the hero's share one latch, given back in the blackout, so a life in
    // which both are caught counts one death. Either way the request goes to the hero's life
    // control, because losing the dog ends the life too.
    if (!canTuvoDie) return;
    canTuvoDie = false;
    GuiDeath->Need<GUIDeaths>().Count(eaten ? DeathCause::Eaten : DeathCause::Tuvo);
    player->Need<lifeControl>().dieFall = true;
}

Routine magnet::tuvoDieSequence() {
    // During this wait a safe hit or the blackout can still stop the routine before anything is
    // counted.
    co_await WaitSeconds(2);
    KillOnce(false);
}

Routine magnet::corvelDieSequence() {
    KillOnce(true);
    co_await WaitSeconds(0.1f);
}

void safeRegister::OnTriggerBegin(platform::Collider& other) {
    // A flag and not a count, so it relies on a single collider being tagged "Safe".
    if (other.CompareTag("Safe")) canpickupsafe = true;
}

void safeRegister::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("Safe")) canpickupsafe = false;
}

void safeHitAudio::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("Floor")) return;
    auto& source = safehit->Need<platform::AudioSource>();
    // Further landings while the clip still sounds do not restart it.
    if (!source.isPlaying()) source.Play();
}

// Looks the dog up by the name "Tuvo", as this older cage always did; the level's dog is "TUVO", so in the
// level it finds none and stays idle.
void Cage::OnStart() {
    magnet = GameObject::Find("magnet");
    tuvo = GameObject::Find("Tuvo");
    liftcheck = pulley->GetComponent<liftChecker>();
}

void Cage::OnUpdate() {
    const float d = Vector3::Distance(CageSwitch->transform().position(), tuvo->transform().position());
    auto& body = gameObject().Need<platform::Rigidbody>();
    if (platform::Input::GetButtonDown("Grab") && d < switchdistance && liftcheck->canlift) {
        // One button serves both ways: before arrival a press starts the lift, after it the same
        // press lets the cage go.
        if (!arrived) {
            pickitup = true;
            sensor->transform().SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
        } else {
            // With no break force left the joint gives way under load, and the cage drops with its
            // mass raised from 1 to 50.
            gameObject().Need<platform::HingeJoint>().breakForce = 0;
            body.mass = 50;
            arrived = false;
            pickitup = false;
        }
    }
    // The flag outlasts the press, so one press keeps the cage rising until it enters the
    // receiver.
    if (pickitup) {
        body.mass = 1;
        body.MovePosition(body.position() + Vector3::up() * (speed * Time::fixedDeltaTime()));
    }
}

void Cage::OnTriggerBegin(platform::Collider& other) {
    if (!other.CompareTag("cageReceiver")) return;
    auto* joint = gameObject().AddComponent<platform::HingeJoint>();
    joint->breakForce = 999;
    // Joined to the magnet's own body, so the cage hangs from the crane and follows it.
    joint->connectedBody = magnet->GetComponent<platform::Rigidbody>();
    joint->useLimits = true;
    arrived = true;
    sensor->transform().SetLocalScale(Vector3::zero());
    // Without this OnUpdate would go on lifting the cage against its new joint.
    pickitup = false;
    Debug::Info("ENTERED");
}
