#pragma once
#include "platform/Prelude.h"
#include "platform/audio/AudioSystem.h"

namespace platform {
class Animator;
}

// The ending on "EndSceneStarter": the hero probe walking into its trigger starts a timed sequence of
// about 101 s (two animated parts under the ending's own camera moves, a melody, fades to and from
// black, the two end-of-game achievements, the credits, the makers' cards and the death tally) that ends
// in the title. Each frame it drifts the birds and the zeppelin, keeps the hero locked, points the
// camera's target at the part playing and fades its overlay.
class endScene : public Behaviour {
public:
    Ref<GameObject> player;
    Ref<GameObject> gun;
    Ref<GameObject> pause;
    Ref<GameObject> mainCam;
    Ref<GameObject> camPos;
    Ref<GameObject> blackOut; // an image on the ending's own canvas, under its cards
    Ref<GameObject> GUIDeaths;
    Ref<GameObject> endSceneContents;
    Ref<platform::Animator> endAnim;
    Ref<GameObject> corvelRoot;
    Ref<GameObject> tuvo;
    Ref<GameObject> bubbles;
    Ref<GameObject> bossScene;
    Ref<GameObject> underwaterStuff;
    Ref<GameObject> partTwo;
    Ref<GameObject> backgroundBirds;
    Ref<GameObject> zeppelin;
    Ref<GameObject> ecBG;
    Ref<GameObject> ectbc;
    Ref<GameObject> credits;
    Ref<GameObject> ecyostel;
    Ref<GameObject> eczorvik;
    Ref<GameObject> circleDeath;
    Ref<GameObject> lastCheckButton;
    Ref<GameObject> controlsUI;
    // Made at start and kept for the component's life: it goes (faded out) with the level.
    platform::EventInstance kidsHumming;
    bool switchToCut = false;
    bool switchToTuvo = false;
    bool fadeOut = false;
    bool fadeIn = false;
    bool fadeOutEnd = false;
    bool moveBirdsNZep = false;
    bool disablePlayer = false;
    bool startBirds = false;
    bool canQuit = false;
    bool canLoad = true;

    // Where the ending's set waits, where part one and part two play.
    static constexpr Vector3 WAITING{7665.7f, -889, 0.85f};
    static constexpr Vector3 PART_ONE{7665.7f, -746.48f, 0.85f};
    static constexpr Vector3 PART_TWO{7899, 800, 0};

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;

    Routine EndScene();
    Routine loadStart();
};
