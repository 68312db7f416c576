/*
 * Turns a grab press into a levitation or a gun shot, and drives the aim, sounds and effects
 * around it. A press only sets grabPressed; OnUpdate later casts the target ray, and a usable hit
 * raises canshoot, which GrabCheck turns into shootEnergy, isRaycastLifting and grabbing. Those
 * flags are the shared state: they choose between free and arc aiming, the look of the lift and
 * the sounds. turnOffGrab clears them together. The order of steps in OnUpdate matters, since
 * resets come first and the check for the dog comes last.
 */
#include "hero/GrabPickups.h"

#include <algorithm>
#include <cmath>

#include "hero/EventSound.h"
#include "hero/GunControl.h"
#include "hero/PickupScript.h"
#include "hero/levitateStopper.h"
#include "hero/lifeControl.h"
#include "hero/pickupTuvo.h"
#include "hero/playerStopper.h"
#include "mobile/MsgDispatcher.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Cursor.h"
#include "platform/render/Screen.h"

using platform::TouchControls;

PLATFORM_REGISTER(GrabPickups, platform::Behaviour,
                  FIELDS(liftpos, centerObject, liftCenter, Weapon, Target, LevitLayerMask, energy, animator,
                         theCursor, shooter, shootgraphic1, shootgraphic2, tuvoelectricity, switcheffect,
                         TuvoBtn, ZapBtn, GrabBtn, TriggerBtn, gun, gunControl, itemLevitating,
                         dropLevitating, pickupLevitating, highlightpickup, highlightpickupsheep,
                         highlightpickupPos, highlightpickupsheepPos, levitateBounds, player, liftRot,
                         energyPos, TargetSlow, CursorTraversalTime, CursorSpeed, speedAdjustment, canZap,
                         grabPressed, canshoot, shootEnergy, isRaycastLifting, grabbing, _forcedOff,
                         pickupObj, targetObj, isBigBox, isLifting, useMouse, switchOnCursor, canPlayLevSound,
                         canPlayEndLevSound, canPlayTargetSound),
                  METHODS(pressGrab, resetForced, switchButtons))

namespace {
void OneShot(const char* path, const Vector3& at) {
    platform::AudioSystem::Get().PlayOneShot(path, at);
}

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// Plays or stops the engine sound source on an optional effect object.
platform::AudioSource* SourceOn(const Ref<GameObject>& object) {
    // The result is null both for a missing object and for an object without a source, so callers
    // need to test just one pointer.
    return object ? object->GetComponent<platform::AudioSource>() : nullptr;
}
} // namespace

Transform& GrabPickups::lift() {
    return liftpos->transform();
}

bool GrabPickups::dogInBag() const {
    return player->Need<pickupTuvo>().grabbed;
}

bool GrabPickups::inputLocked() const {
    return player->Need<playerStopper>().disableInput;
}

void GrabPickups::OnCreated() {
    gun = GameObject::Find("SHOOT");
    gunControl = gun ? gun->GetComponent<GunControl>() : nullptr;
    itemLevitating = GameObject::Find("itemLevitating");
    dropLevitating = GameObject::Find("dropLevitating");
    pickupLevitating = GameObject::Find("pickupLevitating");
    highlightpickup = GameObject::Find("HighlightPickup");
    highlightpickupsheep = GameObject::Find("HighlightPickupSheep");
    // The places where the markers stand at creation become their parking spots; parking moves a
    // marker back there instead of hiding it.
    if (highlightpickup) highlightpickupPos = highlightpickup->transform().position();
    if (highlightpickupsheep) highlightpickupsheepPos = highlightpickupsheep->transform().position();
    levitateBounds = GameObject::Find("LevitateBounds");
    player = GameObject::Find("Player");
    if (GameObject* hub = GameObject::Find(Zorvik::MsgDispatcher::ObjectName))
        _events = hub->GetComponent<Zorvik::MsgDispatcher>();

    platform::Cursor::SetVisible(true);
    Show(switcheffect, false);
    if (liftpos) liftRot = lift().rotation();
    if (energy) energyPos = energy->transform().position();
    useMouse = false;
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    // The speed crosses the screen diagonal in CursorTraversalTime seconds: 1920 by 1080 has a
    // diagonal of about 2203, so a time of 2 gives about 1101 per second.
    CursorSpeed = std::sqrt(w * w + h * h) / CursorTraversalTime;

    auto& audio = platform::AudioSystem::Get();
    TargetingSound = audio.CreateInstance("event:/Corvel/Corvel_Electricity_Target", this);
    LevitateSound = audio.CreateInstance("event:/Corvel/Corvel_Electricity_Power_Start", this);
}

void GrabPickups::OnUpdate() {
    // 1. The world reset.
    if (player->Need<lifeControl>().noOneCanSee) turnOffGrab(false);

    // 2.
    if (theCursor) {
        const bool lifting = animator->GetBool("Lift");
        // Compared first, so SetActive is called only when the state changes.
        if (theCursor->gameObject().activeSelf() != lifting) theCursor->gameObject().SetActive(lifting);
    }

    // 3.
    if (TouchControls::GetButtonDown("Tuvodrop")) turnOffGrab(false);

    // 4.
    const Vector3 here = transform().position();
    FollowWithVolume(TargetingSound, here, 0.5f);
    FollowWithVolume(LevitateSound, here, 0.5f);

    // 5. The zap sound, once per press, re-armed on release.
    const bool canlevitate = levitateBounds->Need<levitateStopper>().canlevitate;
    if (TouchControls::GetButton("Zap") && canZap && canlevitate && !inputLocked()) {
        canZap = false;
        OneShot("event:/Environment/ENV_Electricity_On", here);
    }
    if (TouchControls::GetButtonUp("Zap") && !canZap && canlevitate && !inputLocked()) canZap = true;

    // 6.
    lift().SetRotation(liftRot);

    // 7. Locked input freezes aiming, sounds and the levitation look.
    if (!inputLocked()) {
        Aim();
        // At this stage a press can start a lift only on a canshoot left from an earlier frame, as
        // this frame's ray is cast in HandleGrabPress below.
        if (grabPressed) GrabCheck();
        if (!shootEnergy)
            if (auto* source = SourceOn(itemLevitating)) source->Stop();
        TargetingSoundStep();
        LevitationLook();
    }

    // 8.
    if (grabPressed) HandleGrabPress();

    // 9. No levitation without the dog in the bag.
    if (!dogInBag()) {
        // Coming last, this overrides whatever the steps above set in the same frame.
        shootEnergy = isRaycastLifting = canshoot = false;
        SetLift(false);
        ParkMarker();
    }
}

void GrabPickups::Aim() {
    // Scaled by frame time, so the speed does not depend on the frame rate. While speedAdjustment
    // is 0, its default, the stick moves nothing.
    const float step = CursorSpeed * speedAdjustment * Time::deltaTime();
    if (isRaycastLifting)
        ArcAim(step);
    else
        FreeAim(step);
}

// The lift point stays within the radius of the centre, plus one frame's move.
void GrabPickups::FreeAim(float step) {
    Transform& l = lift();
    const Vector3 center = centerObject->position();
    // Clamping before the move also drags the point along when the centre moves away from it.
    l.SetPosition(center + Vector3::ClampMagnitude(l.position() - center, kRadius));
    const Vector3 down = -l.up();
    const Vector3 forward = l.forward();
    // Positive vertical input moves the point along its own down direction, negative input up.
    l.SetPosition(l.position() + down * (step * TouchControls::GetAxis("RA_Vertical")) +
                  forward * (step * TouchControls::GetAxis("RA_Horizontal")));
}

// On the upper half circle over the lift centre, slowing toward the sides; outward input at 14 or more
// to the side is ignored.
void GrabPickups::ArcAim(float step) {
    Transform& l = lift();
    const Vector3 center = liftCenter->position();
    const float dx = l.position().x - center.x;
    const float h = TouchControls::GetAxis("RA_Horizontal");
    // At dx = 14.5 a push to the right is dropped but one to the left passes, so the point can
    // always be brought back. No input returns here too.
    if (!((dx < 14 && h > 0) || (dx > -14 && h < 0))) return;
    // The factor is 2.01 above the centre, about 0.63 at 12 to the side and 0.01 at 15. The added
    // 0.01 keeps the point from sticking at the very side, where the cosine is zero.
    const float slow = 2 * std::cos(std::fabs(dx) * 1.5707964f / kRadius) + 0.01f;
    l.SetPosition(l.position() + l.forward() * (h * step * TargetSlow * slow));
    // One frame's move may carry it past the circle's side: the offset is kept within the radius, so the
    // height below always has a value.
    const Vector3 p = l.position();
    const float side = std::clamp(p.x - center.x, -kRadius, kRadius);
    // The height follows from the side offset alone: 9 to the side gives the root of 225 - 81,
    // which is 12 up. Any height gained by the move itself is discarded.
    l.SetPosition(Vector3(center.x + side, center.y + std::sqrt(kRadius * kRadius - side * side), p.z));
}

void GrabPickups::GrabCheck() {
    Show(switcheffect, true);
    // The sound is picked before the flags change, so a press that starts a lift plays the pickup
    // sound and one during a lift plays the drop sound.
    if (auto* source = SourceOn(shootEnergy ? dropLevitating : pickupLevitating)) source->Play();
    // The three flags rise together: shootEnergy holds the object, isRaycastLifting moves the aim
    // to the arc, and grabbing makes later presses skip the ray.
    if (canshoot && !shootEnergy) shootEnergy = isRaycastLifting = grabbing = true;
}

void GrabPickups::TargetingSoundStep() {
    // canPlayTargetSound is a latch: the sound starts once when canshoot rises and stops once when
    // it falls, instead of restarting in each frame.
    if (canshoot && canPlayTargetSound) {
        canPlayTargetSound = false;
        TargetingSound.Start();
    }
    if (!canshoot && !canPlayTargetSound) {
        canPlayTargetSound = true;
        TargetingSound.Stop(platform::StopMode::AllowFadeOut);
    }
}

void GrabPickups::LevitationLook() {
    const Vector3 here = transform().position();
    // If shootEnergy is set but another condition fails, neither branch runs and the look stays as
    // it was.
    if (shootEnergy && canshoot && dogInBag() && pickupObj) {
        // The flag is re-armed only in the branch without a lift, so the start sounds play once
        // per lift; canPlayEndLevSound pairs them with one end sound.
        if (canPlayLevSound) {
            canPlayLevSound = false;
            LevitateSound.Start();
            OneShot("event:/Corvel/Corvel_Electricity_Box_Attraction", here);
            canPlayEndLevSound = true;
        }
        ParkMarker();
        ParkSheepMarker();
        SetLift(true);
        // The local position is copied, so the two coincide in the world only if their parents'
        // transforms match.
        if (shooter) shooter->transform().SetLocalPosition(lift().localPosition());
        energy->transform().SetPosition(pickupObj->transform().position());
        Show(shootgraphic1, false);
        Show(shootgraphic2, false);
        Show(tuvoelectricity, true);
    } else if (!shootEnergy) {
        canPlayLevSound = true;
        SetLift(false);
        energy->transform().SetPosition(energyPos);
        Show(tuvoelectricity, false);
        if (canPlayEndLevSound) {
            canPlayEndLevSound = false;
            OneShot("event:/Corvel/Corvel_Electricity_Power_End", here);
            LevitateSound.Stop(platform::StopMode::Immediate);
        }
    }
}

void GrabPickups::HandleGrabPress() {
    // A press during a running grab casts no new ray, so the held object cannot be swapped for
    // another.
    if (!grabbing) {
        TargetRay();
        GrabCheck();
        // grabbing was false on entry, so the message goes out only for the press that started the
        // grab.
        if (grabbing && _events) {
            const int slot = isBigBox ? Zorvik::Messages::PulledCrate : Zorvik::Messages::LevitatedObject;
            if (auto handler = _events->Item(slot)) handler(pickupObj.get(), nullptr);
        }
    }
    // The test looks at pickupObj, not at this press's hit, so a press while an object is held
    // does not fire the gun.
    const bool liftable = pickupObj && (pickupObj->CompareTag("Pickup") || pickupObj->CompareTag("Sheep") ||
                                        pickupObj->CompareTag("Pushable"));
    if (!liftable) {
        // Nothing to lift: the press fires the gun.
        grabPressed = false;
        // This only leaves a command; GunControl's own update fires when the gun is ready.
        gunControl->triggerPressed = true;
    }
    grabPressed = false;
}

void GrabPickups::TargetRay() {
    const Vector3 from = Weapon->position();
    // The target's z is replaced by the weapon's, which keeps the ray in the weapon's plane
    // whatever the target's depth.
    const Vector3 toward(Target->position().x, Target->position().y, from.z);
    platform::RaycastHit hit;
    // A target on the weapon itself gives no direction: the ray hits nothing.
    const bool hitSomething =
        platform::Physics::Raycast(from, (toward - from).normalized(), &hit, 100, LevitLayerMask);
    // A running lift is treated like a miss, so the ray cannot choose a new target during it;
    // canshoot then survives as long as shootEnergy is set.
    if (!hitSomething || isRaycastLifting) {
        if (!shootEnergy) canshoot = false;
        if (isBigBox) {
            isBigBox = shootEnergy = isRaycastLifting = canshoot = false;
            SetLift(false);
        }
        ParkMarker();
        return;
    }
    GameObject& object = hit.collider->gameObject();
    // A sheep is also turned down here at first; the branch for "Sheep" below raises canshoot
    // again if the dog is in the bag.
    if (!object.CompareTag("Pickup")) {
        canshoot = false;
        ParkMarker();
    }
    if (!dogInBag()) return;

    // The collider may sit on a child of the tagged object. Without a PickupScript on the hit
    // object its parent is judged instead, and a hit object with no parent gives no target.
    // pickupObj still takes the object that was hit.
    if (object.GetComponent<PickupScript>())
        targetObj = &object;
    else
        targetObj = object.transform().parent() ? &object.transform().parent()->gameObject() : nullptr;

    if (targetObj && targetObj->CompareTag("Pickup")) {
        // While shootEnergy is set, the held object and its marker are left alone.
        if (!shootEnergy) {
            pickupObj = &object;
            if (highlightpickup) highlightpickup->transform().SetPosition(object.transform().position());
        }
        canshoot = true;
        isBigBox = false;
    } else if (targetObj && targetObj->CompareTag("Sheep")) {
        canshoot = true;
        if (!shootEnergy) {
            pickupObj = &object;
            if (highlightpickupsheep)
                highlightpickupsheep->transform().SetPosition(object.transform().position());
        }
    }

    // Onto the arc, 12 to the side where the lift point is and 9 up: 12² + 9² = 15².
    if (pickupObj) {
        const Vector3 center = liftCenter->position();
        const Vector3 p = lift().position();
        // 12 lies inside the limit of 14 in ArcAim, so the stick works both ways from the start. A
        // point exactly over the centre goes to the left side.
        const float side = p.x > center.x ? 12.f : -12.f;
        lift().SetPosition(Vector3(center.x + side, center.y + 9, p.z));
    }
}

void GrabPickups::ParkMarker() {
    if (highlightpickup) highlightpickup->transform().SetPosition(highlightpickupPos);
}

void GrabPickups::ParkSheepMarker() {
    if (highlightpickupsheep) highlightpickupsheep->transform().SetPosition(highlightpickupsheepPos);
}

void GrabPickups::SetLift(bool on) {
    animator->SetBool("Lift", on);
}

void GrabPickups::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("Pickup")) {
        // Leaving the trigger drops the target only while nothing is held; a lifted object may
        // move out of it freely.
        if (!shootEnergy) canshoot = false;
        ParkMarker();
    } else if (other.CompareTag("Sheep")) {
        ParkSheepMarker();
        if (!shootEnergy) canshoot = false;
    }
}

void GrabPickups::pressGrab() {
    // Several presses before the next update merge into one.
    if (!grabPressed) grabPressed = true;
}

void GrabPickups::resetForced() {
    _forcedOff = false;
}

void GrabPickups::turnOffGrab(bool forced) {
    Show(switcheffect, false);
    // The sounds and the energy ball are not touched here: LevitationLook puts them back in the
    // next update with unlocked input, once it sees shootEnergy false.
    shootEnergy = isRaycastLifting = grabbing = grabPressed = canshoot = isBigBox = false;
    if (animator) animator->SetBool("Lift", false);
    // Without this, a later press that hits nothing would still find a liftable pickupObj and the
    // gun would not fire.
    pickupObj = nullptr;
    // An unforced stop, or a forced one with the stick at rest, clears the mark.
    _forcedOff = forced && (TouchControls::GetAxisRaw("RA_Horizontal") != 0 ||
                            TouchControls::GetAxisRaw("RA_Vertical") != 0);
}

void GrabPickups::setShootEnergy(bool state) {
    // Only this flag changes: passing false ends the levitation look, while isRaycastLifting and
    // grabbing keep their values.
    shootEnergy = state;
}

std::string GrabPickups::getTargetName() const {
    return pickupObj ? pickupObj->name : "null";
}

void GrabPickups::switchButtons() {
    // TuvoBtn's active state tells which set of buttons is showing, so each swap happens once per
    // change of grabbing.
    if (grabbing && TuvoBtn->activeSelf()) {
        TuvoBtn->SetActive(false);
        ZapBtn->SetActive(false);
        GrabBtn->SetActive(true);
        TriggerBtn->SetActive(true);
    } else if (!grabbing && !TuvoBtn->activeSelf()) {
        // A press still waiting from the button about to be hidden is dropped, so it cannot start
        // a grab or a shot afterwards.
        grabPressed = false;
        TuvoBtn->SetActive(true);
        ZapBtn->SetActive(true);
        GrabBtn->SetActive(false);
        TriggerBtn->SetActive(false);
    }
}
