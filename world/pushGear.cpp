/*
 * Moves a loose gear from free rolling to a fixed place in its slot and keeps the hero's push
 * animation and the rolling sounds in step. Contacts only switch the animation and stop the roll;
 * OnUpdate does the rest from distance and speed. A world reset is handled before the distance to
 * the slot is measured, so a gear put back at its start is judged from there in the same frame.
 */
#include "world/pushGear.h"

#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "world/bridge.h"

PLATFORM_REGISTER(pushGear, platform::Behaviour,
                  FIELDS(pushgearEnd, inPlace, startPos, player, playeranimator, myBridge, canPlaySlotIn,
                         canPlayPush, canPlayStop))

void pushGear::OnStart() {
    startPos = transform().position();
    player = GameObject::Find("Player");
    // The rig may be absent, so the lookup is guarded and playeranimator then keeps the value it
    // had.
    if (GameObject* rig = GameObject::Find("Corvel_Loops_JNT_Baked_v01"))
        playeranimator = rig->GetComponent<platform::Animator>();
    auto& audio = platform::AudioSystem::Get();
    rollGear = audio.CreateInstance("event:/Environment/OBJ_Push_House_Gear", this);
    stopGear = audio.CreateInstance("event:/Environment/OBJ_Push_House_Gear_Stop", this);
    slotInGear = audio.CreateInstance("event:/Environment/OBJ_House_Gear_Slot_In", this);
}

// Loose and solid under gravity, or held by its slot: kinematic, weightless and a trigger.
void pushGear::Solid(bool solid) {
    // The three settings change together: gravity or physics left on would pull against the slide
    // in OnUpdate, which sets the position directly.
    auto& body = gameObject().Need<platform::Rigidbody>();
    body.useGravity = solid;
    body.isKinematic = !solid;
    gameObject().Need<platform::SphereCollider>().isTrigger = !solid;
}

void pushGear::OnUpdate() {
    constexpr auto fade = platform::StopMode::AllowFadeOut;
    const Vector3 here = transform().position();
    // 1.
    for (platform::EventInstance* i : {&rollGear, &stopGear, &slotInGear})
        i->Set3DPosition(here);
    // 2. World reset, until the bridge is down.
    if (reset_.noOneCanSee() && !myBridge->Need<bridge>().bridgeInPlace) {
        // This is the only place where inPlace goes back to false; once the bridge is down the
        // gear stays slotted.
        inPlace = false;
        transform().SetPosition(startPos);
        Solid(true);
        canPlaySlotIn = canPlayPush = true;
    }
    // 3. The snap zone.
    const Vector3 slot = pushgearEnd->transform().position();
    const float g = Vector3::Distance(transform().position(), slot);
    // g is the distance before this frame's slide. At 60 frames per second each slide leaves five
    // sixths of it, so a gear caught just under 2.3 needs about 18 frames to get below 0.1 and
    // count as in place.
    if (g < 2.3f) {
        playeranimator->SetBool("Push", false);
        transform().SetPosition(Vector3::Lerp(transform().position(), slot, 10 * Time::deltaTime()));
        Solid(false);
        // The zone is handled again every frame the gear is inside it; this flag keeps the sounds
        // to one start until a world reset.
        if (canPlaySlotIn) {
            canPlaySlotIn = false;
            slotInGear.Start();
            stopGear.Start();
            rollGear.Stop(fade);
        }
    }
    // 4.
    if (g < 0.1f) inPlace = true;
    // 5. Rolling sound.
    if (gameObject().Need<platform::Rigidbody>().velocity().magnitude() > 2) {
        // Speeds above 2 count as rolling, and exactly 2 does not. The two flags arm each other,
        // so each change of state sounds once.
        if (canPlayPush) {
            canPlayPush = false;
            canPlayStop = true;
            rollGear.Start();
        }
    } else {
        canPlayPush = true;
        if (canPlayStop) {
            canPlayStop = false;
            stopGear.Start();
            rollGear.Stop(fade);
        }
    }
}

void pushGear::OnContactHold(const platform::Contact& contact) {
    if (contact.gameObject().CompareTag("Player")) playeranimator->SetBool("Push", true);
}

void pushGear::OnContactEnd(const platform::Contact& contact) {
    if (!contact.gameObject().CompareTag("Player")) return;
    playeranimator->SetBool("Push", false);
    // The gear does not coast when the hero lets go. The speed check in OnUpdate then finds it at
    // rest and ends the rolling sound.
    gameObject().Need<platform::Rigidbody>().SetVelocity(Vector3::zero());
}
