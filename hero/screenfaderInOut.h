#pragma once
#include "platform/Prelude.h"

class Health;

// The older fader on "screenfadeInOut", with a full-screen overlay of its own: the kill fade that ends in
// the hero's damage death, the dimming while he is hurt, the older dog carrier's distance fade, the
// scene-start clearing, and `isblack`, the older components' reset signal.
class screenfaderInOut : public Behaviour {
public:
    float fadeSpeed = 1.5f; // hurt fade and delayed clearing
    float fadeSpeedend = 5; // kill fade and dog-distance fade
    Ref<GameObject> player;
    Ref<GameObject> tuvo;
    Ref<Health> health;
    bool isblack = false;    // the older reset signal
    bool killPlayer = false; // command: kill fade, then the hero's death
    bool sceneStarting = true;

    void OnCreated() override;
    void OnUpdate() override;
    Routine kill();
    Routine respawnTuvo();

private:
    // Whether the hero's older dog carrier holds the dog; a hero without that carrier holds none.
    bool DogHeld() const;
    void SceneStartStep();
    Routine DelayedClear();
    float Alpha();
    void EnableOverlay();
    void StepOverlay(const Color& to, float k);
};
