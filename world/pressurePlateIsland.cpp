/*
 * Keeps one plate's pressed state and combines it with its partner's. Contacts with the hero or
 * the dog set ison; each update may clear it for the world reset, then moves the plate to its
 * point on the island, works out bothOn, eases the mesh and plays the clicks. The main plate alone
 * turns bothOn into island sounds. Releases by the drop button or by distance come after bothOn is
 * worked out, so they reach it in the next update.
 */
#include "world/pressurePlateIsland.h"

#include <sstream>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/Contact.h"

PLATFORM_REGISTER(pressurePlateIsland, platform::Behaviour,
                  FIELDS(ButtonOnSound, ButtonOffSound, IslandMovingSound, IslandStopSound, mainButton,
                         cansteponButton, canplayMovingIsland, canplayStopSound, plate, plateUp, plateDown,
                         ison, bothOn, buttonPos, partner, dropTuvo, player, playerIsOn, _tuvoIsOn))

void pressurePlateIsland::OnStart() {
    player = GameObject::Find("Player");
}

void pressurePlateIsland::OnContactHold(const platform::Contact& contact) {
    const GameObject& other = contact.gameObject();
    if (other.CompareTag("Player")) {
        ison = true;
        playerIsOn = true;
    }
    if (other.CompareTag("Tuvo")) {
        ison = true;
        _tuvoIsOn = true;
    }
}

void pressurePlateIsland::OnContactBegin(const platform::Contact& contact) {
    const GameObject& other = contact.gameObject();
    const bool hero = other.CompareTag("Player"), dog = other.CompareTag("Tuvo");
    // Only a touch that finds the plate up makes this sound; holding the drop button mutes it.
    if ((hero || dog) && !ison && !dropTuvo)
        platform::AudioSystem::Get().PlayOneShot("event:/Environment/ENV_Switch_Fail",
                                                 transform().position());
    if (dog && !dropTuvo) _tuvoIsOn = true;
}

void pressurePlateIsland::OnContactEnd(const platform::Contact& contact) {
    const GameObject& other = contact.gameObject();
    if (other.CompareTag("Player")) {
        Debug::Info(std::string("turning off for player leaving: ") + (_tuvoIsOn ? "true" : "false"),
                    &gameObject());
        // When the hero steps off, the dog alone can keep the plate down.
        ison = _tuvoIsOn;
    }
    if (other.CompareTag("Tuvo")) {
        Debug::Info("turning off for tuvo leaving", &gameObject());
        // Everything is cleared, the hero's flag included; if he is still standing here, the hold
        // callback sets ison and playerIsOn again.
        ison = playerIsOn = _tuvoIsOn = false;
    }
}

void pressurePlateIsland::OnUpdate() {
    // 1.
    const float h = Vector3::Distance(player->transform().position(), transform().position());
    // 2.
    if (reset_.noOneCanSee()) ison = false;
    // 3. The plates ride on the island.
    transform().SetPosition(buttonPos->position());
    // 4.
    bothOn = ison && partner->Need<pressurePlateIsland>().ison;
    // 5. Toward the markers' current positions: they move with the island.
    Transform& mesh = plate->transform();
    // The markers are read afresh each frame. An end position stored at start would be left behind
    // as the island moves.
    const Vector3 target = (ison ? plateDown : plateUp)->transform().position();
    mesh.SetPosition(Vector3::Lerp(mesh.position(), target, 10 * Time::deltaTime()));
    // 6.
    if (platform::TouchControls::GetButtonDown("Tuvodrop")) {
        dropTuvo = true;
        // The dog's flag is cleared as well, so that a later exit by the hero does not leave the
        // plate down for a dog that was dropped.
        ison = false;
        _tuvoIsOn = false;
    }
    if (platform::TouchControls::GetButtonUp("Tuvodrop")) dropTuvo = false;
    // 7. Clicks.
    if (ison && cansteponButton) {
        // cansteponButton is true while the next click due is the press. It changes even if the
        // source is already playing, so a click that overlaps itself is skipped and not postponed.
        auto& on = ButtonOnSound->Need<platform::AudioSource>();
        if (!on.isPlaying()) on.Play();
        cansteponButton = false;
    }
    if (!ison && !cansteponButton) {
        auto& off = ButtonOffSound->Need<platform::AudioSource>();
        if (!off.isPlaying()) off.Play();
        cansteponButton = true;
    }
    // 8. Island sounds.
    if (mainButton) {
        if (bothOn && canplayMovingIsland) {
            auto& moving = IslandMovingSound->Need<platform::AudioSource>();
            if (!moving.isPlaying()) moving.Play();
            // Starting the moving sound arms the stop sound, so a pair that has never been down
            // together does not play it.
            canplayMovingIsland = false;
            canplayStopSound = true;
        }
        if (!bothOn) {
            canplayMovingIsland = true;
            // Runs every frame while the pair is not fully pressed; canplayStopSound limits the
            // stop sound below to the first of them.
            IslandMovingSound->Need<platform::AudioSource>().Pause();
            if (canplayStopSound) {
                auto& stop = IslandStopSound->Need<platform::AudioSource>();
                if (!stop.isPlaying()) stop.Play();
                canplayStopSound = false;
            }
        }
    }
    // 9.
    if (h > 20 && playerIsOn) {
        // h was measured before step 3 moved the plate, so it refers to the position from the
        // previous update.
        std::ostringstream text;
        text << "turning off for being too far: " << h;
        Debug::Info(text.str(), &gameObject());
        playerIsOn = false;
        ison = false;
    }
}
