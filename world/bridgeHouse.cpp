/*
 * Carries the hero through a door behind two fading planes. The trigger callbacks show the button
 * and turn a press into a request, fadeit or fadeit2; OnUpdate fades the matching plane and does
 * the swap once it is nearly black. The entered flag picks the next direction and decides whether
 * the floors are drawn.
 */
#include "world/bridgeHouse.h"

#include "flow/instantiateLevels.h"
#include "hero/TuvoController.h"
#include "hero/pickupTuvo.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

PLATFORM_REGISTER(bridgeHouse, platform::Behaviour,
                  FIELDS(blackout, blackout2, fadeit, fadeit2, houseContents, houseOutside, entered, player,
                         playerInsidePos, playerOutsidePos, tuvoMesh, tuvoisInside, tuvo, floorMesh,
                         floorBGMesh, resetPlayer, outSideCam, doorBtnObj))

void bridgeHouse::OnStart() {
    player = GameObject::Find("Player");
    tuvoMesh = GameObject::Find("Tuvo_Body");
    tuvo = GameObject::Find("TUVO");
    floorMesh = GameObject::Find("FloorEnterHouseDisappear");
    floorBGMesh = GameObject::Find("FloorEnterHouseDisappearBG");
    outSideCam = GameObject::Find("CamControls 22");
    doorBtnObj = Ref<GameObject>(GameObject::Find("instantiater_part01"))->Need<instantiateLevels>().doorBtn;
    // Hidden until the hero stands in the trigger, the only place where OnTriggerHold reads a
    // press.
    doorBtnObj->SetActive(false);
    houseContents->SetActive(false);
    houseOutside->SetActive(true);
    blackout->SetActive(true);
    blackout2->SetActive(true);
}

void bridgeHouse::OnTriggerBegin(platform::Collider& other) {
    if (other.gameObject().CompareTag("Player")) doorBtnObj->SetActive(true);
}

void bridgeHouse::OnTriggerEnd(platform::Collider& other) {
    if (other.gameObject().CompareTag("Player")) doorBtnObj->SetActive(false);
}

void bridgeHouse::OnTriggerHold(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !platform::TouchControls::GetButtonDown("ThroughDoor"))
        return;
    // The press lasts one frame but the fade takes many, so it is stored in a flag that stays set
    // until the black point.
    if (entered)
        fadeit2 = true;
    else
        fadeit = true;
}

// Moves a plane's colour toward opaque black or toward clear; gives the new alpha.
float bridgeHouse::Fade(GameObject& plane, bool toBlack) {
    // A reference, so the assignment below recolours the plane's material and the next frame goes
    // on from there.
    Color& c = plane.Need<platform::Renderer>().material().color;
    // Each frame closes a share of the remaining gap, so alpha nears 1 without landing on it;
    // hence the callers' 0.95 threshold. At 0.02 s the share is 24%, and a clear plane passes 0.95
    // in the eleventh frame, after about 0.22 s.
    c = toBlack ? Color::Lerp(c, Color(0, 0, 0, 1), 12 * Time::deltaTime())
                : Color::Lerp(c, Color(0, 0, 0, 0), 8 * Time::deltaTime());
    return c.a;
}

void bridgeHouse::Floors(bool on) {
    floorMesh->Need<platform::Renderer>().SetEnabled(on);
    floorBGMesh->Need<platform::Renderer>().SetEnabled(on);
}

void bridgeHouse::OnUpdate() {
    // 1.
    if (reset_.noOneCanSee()) {
        // Forces the way out and, through resetPlayer, turns the entry plane toward clear even if
        // fadeit is set.
        fadeit2 = true;
        resetPlayer = true;
    } else {
        resetPlayer = false;
    }
    // 2.-3. Going in.
    if (Fade(*blackout, fadeit && !resetPlayer) > 0.95f) {
        houseContents->SetActive(true);
        houseOutside->SetActive(false);
        outSideCam->SetActive(false);
        // From the next frame the plane fades to clear: at 0.02 s an alpha of 0.951 drops to about
        // 0.80, so this block does not repeat.
        fadeit = false;
        entered = true;
        player->transform().SetPosition(playerInsidePos->transform().position());
        const bool inBag = player->Need<pickupTuvo>().grabbed;
        // A dog brought in earlier and left here keeps tuvoisInside, so its mesh stays visible
        // when the hero comes back without it.
        if (!inBag && !tuvoisInside) tuvoMesh->SetActive(false);
        if (inBag) tuvoisInside = true;
        tuvo->Need<TuvoController>().tuvoIsIndoors = tuvoisInside;
    }
    // 4.
    if (!entered) {
        // Entering takes effect here in the same frame, leaving only in the next, as the exit
        // block comes after this one.
        tuvoMesh->SetActive(true);
        Floors(true);
    } else {
        Floors(false);
    }
    // 5.-6. Going out.
    if (Fade(*blackout2, fadeit2) > 0.95f) {
        houseContents->SetActive(false);
        houseOutside->SetActive(true);
        outSideCam->SetActive(true);
        fadeit2 = false;
        entered = false;
        if (!resetPlayer) player->transform().SetPosition(playerOutsidePos->transform().position());
        if (player->Need<pickupTuvo>().grabbed) tuvoisInside = false;
    }
}
