#pragma once
#include "platform/Prelude.h"

namespace platform {
class Animator;
}
namespace Zorvik {
class MoveTutorial;
}

// The new game's opening: the hero falls out of the sky into the first area with the intro's own camera,
// lands, wakes up and stands up while the chapter one card shows; then he gets control, the on-screen
// controls come back and the movement tutorial starts. The level's start instantiates it from a template
// and hands it the tutorial; it removes itself at the end.
class corvelFall : public Behaviour {
public:
    Ref<GameObject> myCamera;
    Ref<GameObject> segmentTwoCam;
    Ref<GameObject> corvel;
    Ref<GameObject> corvelMesh;
    Ref<GameObject> black;
    bool segmentOne = true;
    bool segmentTwo = false;
    bool corvelGo = false;
    bool disablePlayer = false;
    bool canPlayLand = true;
    bool canWakeUp = true;
    Ref<GameObject> gun;
    Ref<GameObject> pause;
    Ref<GameObject> player;
    Ref<GameObject> mainCamera;
    Ref<platform::Animator> playerAnim;
    Ref<GameObject> controlsUI;
    Ref<GameObject> chapterIntro;
    Ref<Zorvik::MoveTutorial> moveTutor;

    // Where the glide after the fall takes the intro (world space).
    static constexpr Vector3 LANDING{-695, -50, 9.5f};

    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;
    Routine WakeUp();
};
