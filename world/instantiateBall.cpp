/*
 * Swaps a rock for a ball in stages: the trigger parks the rock and raises hasenteredpipe, the
 * next update lowers that flag and starts the routine, and the routine copies a template at the
 * pipe's own position. Copies collect in spawned_ until an update during the world reset destroys
 * them.
 */
#include "world/instantiateBall.h"

#include "hero/GrabPickups.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/pressurePlateEngine.h"

PLATFORM_REGISTER(instantiateBall, platform::Behaviour,
                  FIELDS(ball, fastBall, fastBallRight, fasterLeft, fasterRight, myButton, fallDownTube,
                         grabBox, grabScript, player, rockGone, hasenteredpipe, canDestroy, ballInstance),
                  ROUTINES(instBall))

void instantiateBall::OnStart() {
    player = GameObject::Find("Player");
    ball = GameObject::Find("ballPipeInstantiate");
    fastBall = GameObject::Find("ballPipeInstantiateFast");
    fastBallRight = GameObject::Find("ballPipeInstantiateFastRight");
    grabBox = GameObject::Find("grabBox");
    grabScript = grabBox ? grabBox->GetComponent<GrabPickups>() : nullptr;
}

void instantiateBall::OnTriggerBegin(platform::Collider& other) {
    GameObject& rock = other.gameObject();
    if (rock.CompareTag("Pickup") && rock.name == "little_rock") {
        platform::AudioSystem::Get().PlayOneShot("event:/Environment/ENV_Rock_Tube_Hit_1",
                                                 transform().position());
        rockGone = true;
        hasenteredpipe = true;
        grabScript->turnOffGrab(true);
        // Parked out of play.
        rock.transform().SetLocalPosition(Vector3(0, 200, 0));
        // Without this the body could fall back down from its parking height.
        rock.Need<platform::Rigidbody>().constraints = platform::Freeze::All;
        auto& sound = gameObject().Need<platform::AudioSource>();
        sound.clip = fallDownTube;
        if (!sound.isPlaying()) sound.Play();
    }
    // Set by any collider that enters, not only the rock, so a reset may release the plate with no
    // ball to remove.
    canDestroy = true;
}

void instantiateBall::OnUpdate() {
    const bool blackout = reset_.noOneCanSee();
    if (blackout) rockGone = false;
    // Clearing canDestroy makes the cleanup run once, even if the blackout lasts several frames.
    if (canDestroy && blackout) {
        canDestroy = false;
        // Every ball of this life goes, not only the last: one left behind would press plates for good.
        for (const Ref<GameObject>& b : spawned_)
            if (b) platform::Destroy(b);
        spawned_.clear();
        myButton->Need<pressurePlateEngine>().ison = false;
    }
    if (hasenteredpipe) {
        // Lowered before the routine starts, so one entry gives one run.
        hasenteredpipe = false;
        StartRoutine("instBall");
    }
}

Routine instantiateBall::instBall() {
    const Vector3 at = transform().position();
    const Quaternion facing = transform().rotation();
    auto spawn = [&](const Ref<GameObject>& original) {
        ballInstance = platform::Instantiate(*original, at, facing);
        spawned_.push_back(ballInstance);
    };
    // With both side flags set, two balls come out: spawned_ holds both, while ballInstance keeps
    // only the right one.
    if (!fasterLeft && !fasterRight) spawn(ball);
    if (fasterLeft) spawn(fastBall);
    if (fasterRight) spawn(fastBallRight);
    co_await WaitSeconds(0.1);
}
