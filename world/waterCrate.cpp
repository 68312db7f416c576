/*
 * Each frame turns the hero's death flags, distance and input into a choice of parent for hero and
 * dog. The contact callback sets playerIsMine and a later update acts on it, so boarding and
 * release pass through that flag. The order inside the update matters: deaths are handled before
 * the parent is chosen, and the edge check comes after it so that it can overrule it.
 */
#include "world/waterCrate.h"

#include "hero/GrabPickups.h"
#include "hero/GunControl.h"
#include "hero/PlayerMove.h"
#include "hero/lifeControl.h"
#include "hero/pickupTuvo.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Contact.h"

using platform::TouchControls;

PLATFORM_REGISTER(waterCrate, platform::Behaviour,
                  FIELDS(player, zMains, tuvo, grabBox, gun, playerIsMine, hittingEdge, playerRot, lockRot,
                         wasImpaled, leftright))

void waterCrate::OnStart() {
    player = GameObject::Find("Player");
    zMains = GameObject::Find("Z_MAINS");
    tuvo = GameObject::Find("TUVO");
    grabBox = GameObject::Find("grabBox");
    gun = GameObject::Find("SHOOT");
}

void waterCrate::OnUpdate() {
    const lifeControl& life = player->Need<lifeControl>();
    if (life.playerNotMine || life.dieFallSpikes || life.dieFallFire) {
        playerIsMine = false;
        lockRot = false;
    }
    if (life.dieFallImpale) {
        playerIsMine = false;
        lockRot = false;
        // Outlasts the death flag: contact may set playerIsMine again, but this blocks boarding
        // until noOneCanSee clears it.
        wasImpaled = true;
    }
    if (life.noOneCanSee) {
        playerIsMine = false;
        lockRot = false;
        wasImpaled = false;
    }
    hittingEdge = player->Need<PlayerMove>().hitPlemmowic;
    Transform& hero = player->transform();
    const float d = Vector3::Distance(hero.position(), transform().position());
    const float horizontal = TouchControls::GetAxisRaw("Horizontal");
    const float aimH = TouchControls::GetAxisRaw("RA_Horizontal");
    const float aimV = TouchControls::GetAxisRaw("RA_Vertical");
    if (d < 50 && playerIsMine && !wasImpaled) {
        hero.SetParent(&transform());
        if (lockRot) hero.SetRotation(playerRot);
        // The dog follows the hero onto the crate only while grabbed; otherwise it goes to zMains.
        tuvo->transform().SetParent(player->Need<pickupTuvo>().grabbed ? &transform() : &zMains->transform());
    }
    // Applies to a hero within 50 units whether or not he was riding; farther away his parent is
    // left alone.
    if (d < 50 && !playerIsMine) {
        hero.SetParent(&zMains->transform());
        if (player->Need<pickupTuvo>().grabbed) tuvo->transform().SetParent(&zMains->transform());
    }
    const bool lifting = grabBox->Need<GrabPickups>().isRaycastLifting;
    const bool facing = gun->Need<GunControl>().faceMouse;
    if (horizontal != 0) {
        lockRot = false;
        // Refreshed on every frame with horizontal input, so the facing held after he stops is the
        // last one from walking.
        playerRot = hero.rotation();
        leftright = true;
    } else {
        leftright = false;
        // Takes effect in the next update, since the rotation was applied earlier in this one.
        if (!lifting && !facing && playerIsMine) lockRot = true;
    }
    if (aimV != 0 || aimH != 0 || lifting || facing) lockRot = false;
    // Overrides the parent set above but leaves playerIsMine alone, so the ride can resume once
    // hitPlemmowic is false.
    if (hittingEdge) hero.SetParent(&zMains->transform());
    // The hand-over itself happens in the next update, unless a contact without horizontal input
    // boards him again first.
    if (TouchControls::GetButton("Jump")) playerIsMine = false;
}

void waterCrate::OnContactHold(const platform::Contact& contact) {
    // Standing still on the crate boards it; walking only keeps the contact from boarding.
    if (contact.gameObject().CompareTag("Player") && !leftright) playerIsMine = true;
}
