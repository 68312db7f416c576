/*
 * Carries the dog through a cycle of flags: free, climbing to the bag, in the bag, jumping out,
 * free again. The button in OnUpdate starts a pickup or a jump; TuvoFollow and TuvoJumpOut then
 * move the dog a step each frame until it arrives. While carried, the body is kinematic and
 * without gravity, so only these steps place it. grabDamping sets how fast Glide closes in: 30
 * after a release, and practically at once when the dog is near an anchor.
 */
#include "hero/tuvoGrab.h"

#include "hero/playerStopper.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(tuvoGrab, platform::Behaviour,
                  FIELDS(tuvo, tuvoPos, tuvoPosHand, pickupTuvo, grabdistance, grabSpeed, JumpOutDistance,
                         JumpOutDownSpeed, timer, StraightJmp, Bag_static, Bag_moving, grabbed, tuvoisgrabbed,
                         isInBag, jumpOut, goingDown, jumped_out, grabbedInit, init_dist, grabDamping))

void tuvoGrab::OnStart() {
    pickupTuvo = GameObject::Find("pickupTuvo");
    startRotation_ = tuvo->transform().rotation();
}

void tuvoGrab::OnUpdate() {
    Transform& dog = tuvo->transform();
    platform::Collider& collider = tuvo->Need<platform::Collider>();

    // 1. A press while the dog is still climbing is ignored: jumping out starts only from the bag, so
    // taking it would leave the dog held in mid-air for good.
    const bool climbing = grabbed && !isInBag && !jumpOut;
    if (platform::Input::GetButtonDown("Tuvodrop") && !climbing &&
        Vector3::Distance(dog.position(), transform().position()) < grabdistance &&
        !gameObject().Need<playerStopper>().disableInput) {
        auto& source = pickupTuvo->Need<platform::AudioSource>();
        if (!source.isPlaying()) source.Play();
        if (grabbed) {
            jumpOut = true;
            goingDown = false;
            grabbedInit = false;
            Bag_static->SetActive(false);
            Bag_moving->SetActive(true);
            collider.SetEnabled(true);
        } else {
            grabbed = tuvoisgrabbed = grabbedInit = true;
            goingDown = false;
            collider.SetEnabled(false);
            // Height of the dog over the hand at pickup, which shifts the top of both arcs. A dog
            // 3 below the hand gives -3, so the climb ends at bag height + 2 - 3, 1 below the bag.
            init_dist = dog.position().y - tuvoPosHand->transform().position().y;
        }
    }

    // 2.
    if (grabbed)
        collider.SetEnabled(false);
    else if (!isInBag)
        collider.SetEnabled(true);

    // 3, 4.
    if (grabbed && !jumpOut) TuvoFollow();
    // Comes after step 2 and before step 5, because the landing clears grabbed: step 5 then frees
    // the body in the same frame, and step 2 enables the collider in the next.
    if (jumpOut) TuvoJumpOut();

    // 5.
    if (!grabbed) {
        // Repeated in each free frame, so the dog keeps its starting rotation however it is
        // pushed.
        dog.SetRotation(startRotation_);
        tuvo->Need<platform::Rigidbody>().isKinematic = false;
        grabDamping = 30;
    }

    // 6.
    const Vector3 at = dog.position();
    // With this value Glide's factor clamps to 1 at ordinary frame rates, so the dog sits exactly
    // on the anchor and does not trail a running hero.
    if (Vector3::Distance(at, tuvoPos->transform().position()) < 0.5f ||
        Vector3::Distance(at, tuvoPosHand->transform().position()) < 0.5f)
        grabDamping = 999999;
}

void tuvoGrab::Glide(const Vector3& to, float factor) {
    Transform& dog = tuvo->transform();
    // At 60 frames a second a factor of 30 covers half the remaining way per frame. The clamp
    // keeps a long frame from overshooting the target.
    dog.SetPosition(Vector3::Lerp(dog.position(), to, Mathf::Clamp01(factor * Time::deltaTime())));
    dog.SetRotation(tuvoPos->transform().rotation());
    auto& body = tuvo->Need<platform::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
}

void tuvoGrab::TuvoFollow() {
    Transform& dog = tuvo->transform();
    const Vector3 bag = tuvoPos->transform().position();
    // The direct way skips the arc and counts as in the bag from 2.8 units, against 1 unit after
    // the arc.
    if (StraightJmp) {
        Glide(bag, grabDamping);
        if (Vector3::Distance(dog.position(), bag) < 2.8f) isInBag = true;
    } else if (dog.position().y < bag.y + 2 + init_dist && !goingDown && !isInBag) {
        // Up and over: a step per frame, not scaled by time.
        const Vector3 over = bag + Vector3(0, init_dist + 3, 0);
        // The added up vector keeps the step from ever sinking. The aim lies 1 above the height
        // that ends the climb, so the dog passes that height.
        dog.SetPosition(dog.position() + ((over - dog.position()).normalized() + Vector3::up()) * grabSpeed);
        auto& body = tuvo->Need<platform::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
    } else {
        // Latched, because the glide soon takes the dog below the climb's limit and it would
        // otherwise start climbing again. In the bag, isInBag takes over this role.
        goingDown = true;
        Glide(bag, grabDamping);
        if (Vector3::Distance(dog.position(), bag) < 1) isInBag = true;
    }
    // In the bag it keeps following the anchor.
    if (isInBag) {
        goingDown = false;
        Bag_static->SetActive(true);
        Bag_moving->SetActive(false);
    }
}

void tuvoGrab::TuvoJumpOut() {
    // Holds the carry until the landing, even if a "Droptuvocol" trigger has cleared the flag
    // meanwhile.
    grabbed = true;
    if (!jumped_out) {
        jumped_out = true;
        goingDown = false;
    }
    Transform& dog = tuvo->transform();
    const Vector3 bag = tuvoPos->transform().position();
    const float f = transform().forward().x;
    if (isInBag && !goingDown && dog.position().y < bag.y + 3 + init_dist) {
        // isInBag stays true until the landing, as this rise depends on it. The aim is 0.5 above
        // the height that ends the rise.
        const Vector3 top(bag.x - f, bag.y + 3.5f + init_dist, bag.z);
        dog.SetPosition(dog.position() +
                        ((top - dog.position()).normalized() + Vector3::up()) * (grabSpeed * 0.5f));
        // Still carried: a body another component set falling would drop below every step up.
        auto& body = tuvo->Need<platform::Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        return;
    }
    goingDown = true;
    // The landing lies behind the hero: facing +x with the bag at x 10 and JumpOutDistance 3, it
    // is at x 7.
    const Vector3 landing = bag - Vector3(f * JumpOutDistance, 0, 0);
    // grabDamping counts here too. At 999999 and JumpOutDownSpeed 1 the factor is about 1000,
    // which clamps to a single-frame landing at 60 frames a second.
    Glide(landing, JumpOutDownSpeed * 0.001f * grabDamping);
    if (Vector3::Distance(dog.position(), landing) < 0.2f) {
        // All carry flags fall together, so the next press begins a fresh pickup.
        isInBag = goingDown = jumpOut = grabbed = tuvoisgrabbed = jumped_out = false;
        tuvo->Need<platform::Rigidbody>().useGravity = true;
        Debug::Info("aaa", &gameObject());
    }
}

void tuvoGrab::OnTriggerBegin(platform::Collider& other) {
    // Starts the carry without the button's reach and input-lock checks; step 3 moves the dog from
    // the next OnUpdate.
    if (other.CompareTag("ForceTuvoPickup")) grabbed = true;
}

void tuvoGrab::OnTriggerHold(platform::Collider& other) {
    // Ends a plain carry: step 5 then makes the body dynamic again.
    if (other.CompareTag("Droptuvocol")) grabbed = false;
}
