/*
 * Drives one overlay colour by small steps toward black or clear, several of which can act in the
 * same frame. Its alpha is the shared state: at 0.6 or more the hero's Death() is called and
 * isblack goes up, and SceneStartStep takes isblack down again at 0.5 or less. Between those
 * values isblack keeps its last state. The order in OnUpdate matters, as each later step works on
 * the alpha left by the earlier ones.
 */
#include "hero/screenfaderInOut.h"

#include "hero/Health.h"
#include "hero/tuvoGrab.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/ScreenTexture.h"

PLATFORM_REGISTER(screenfaderInOut, platform::Behaviour,
                  FIELDS(fadeSpeed, fadeSpeedend, player, tuvo, health, isblack, killPlayer, sceneStarting),
                  ROUTINES(kill, respawnTuvo))

void screenfaderInOut::OnCreated() {
    player = GameObject::FindWithTag("Player");
    tuvo = GameObject::Find("TUVO");
    health = player ? player->GetComponent<Health>() : nullptr;
    isblack = false;
    StepOverlay(Color::clear(), 10 * Time::deltaTime());
}

void screenfaderInOut::OnUpdate() {
    const float dt = Time::deltaTime();
    if (!killPlayer) StepOverlay(Color::clear(), 10 * dt);
    // One kill sequence a frame while the command stands: each darkens by one step.
    if (killPlayer) StartRoutine("kill");
    // Read before Death() can run; the respawn below asks again afterwards.
    const bool dogHeld = DogHeld();
    if (dogHeld && Vector3::Distance(tuvo->transform().position(), player->transform().position()) > 180) {
        EnableOverlay();
        StepOverlay(Color::black(), fadeSpeedend * dt);
    }
    if (Alpha() >= 0.6f) {
        health->Death();
        killPlayer = false;
        isblack = true;
        if (DogHeld()) {
            StartRoutine("respawnTuvo");
            tuvo->transform().SetPosition(health->respawnPos);
        }
    }
    if (sceneStarting) SceneStartStep();
    if (health->reallyDead) {
        SceneStartStep();
    } else {
        EnableOverlay();
        // At the default rates the clearing step of 10 outweighs this 1.5, so by itself the
        // dimming settles near 1.5 / 11.5, about 0.13, well below the 0.6 that kills.
        StepOverlay(Color::black(), fadeSpeed * dt);
    }
}

bool screenfaderInOut::DogHeld() const {
    const tuvoGrab* carrier = player->GetComponent<tuvoGrab>();
    return carrier && carrier->tuvoisgrabbed;
}

void screenfaderInOut::SceneStartStep() {
    StartRoutine(DelayedClear());
    // Lerp only approaches clear, so a small remainder counts as done and is set to exactly clear.
    if (Alpha() <= 0.001f) {
        auto& overlay = gameObject().Need<platform::ScreenTexture>();
        overlay.color = Color::clear();
        overlay.SetEnabled(false);
        isblack = false;
        sceneStarting = false;
    }
    if (Alpha() <= 0.5f) isblack = false;
}

Routine screenfaderInOut::DelayedClear() {
    co_await WaitSeconds(0.5);
    StepOverlay(Color::clear(), fadeSpeed * Time::deltaTime());
}

// OnUpdate starts one of these per frame while killPlayer stands. At the default rate of 5 the
// steps together reach 0.6 in about 0.2 s, where OnUpdate drops the command; each sequence also
// drops it 2 s after its own start.
Routine screenfaderInOut::kill() {
    if (!killPlayer) co_return;
    EnableOverlay();
    StepOverlay(Color::black(), fadeSpeedend * Time::deltaTime());
    co_await WaitSeconds(2);
    killPlayer = false;
    co_await WaitSeconds(2);
    StepOverlay(Color::clear(), 10 * Time::deltaTime());
}

Routine screenfaderInOut::respawnTuvo() {
    auto& body = tuvo->Need<platform::Rigidbody>();
    // The huge drag holds the dog at the respawn point for a moment; afterwards it is 0, whatever
    // it was before.
    body.drag = 999;
    co_await WaitSeconds(0.1);
    tuvo->Need<platform::Rigidbody>().drag = 0;
    co_await WaitSeconds(2);
}

float screenfaderInOut::Alpha() {
    return gameObject().Need<platform::ScreenTexture>().color.a;
}

void screenfaderInOut::EnableOverlay() {
    gameObject().Need<platform::ScreenTexture>().SetEnabled(true);
}

void screenfaderInOut::StepOverlay(const Color& to, float k) {
    Color& c = gameObject().Need<platform::ScreenTexture>().color;
    c = Color::Lerp(c, to, k);
}
