#include "world/powerSwitchSimple.h"

#include "platform/input/TouchControls.h"
#include "platform/physics/Collider.h"
#include "world/PowerSwitch.h"

PLATFORM_REGISTER(powerSwitchSimple, platform::Behaviour,
                  FIELDS(redLight, greenLight, power, receiverPower, tuvo, player, isOn))
PLATFORM_REGISTER(switchFlap, platform::Behaviour,
                  FIELDS(tuvo, player, isOn, canSwitch, redButton, greenButton, electricity, receiver))
PLATFORM_REGISTER(liftGears, platform::Behaviour, FIELDS(speed, elevator, liftstart, traveldistance, spin))
PLATFORM_REGISTER(powershift, platform::Behaviour, FIELDS(tuvo, tuvoison))
PLATFORM_REGISTER(liftChecker, platform::Behaviour, FIELDS(canlift))
PLATFORM_REGISTER(liftposLimiter, platform::Behaviour, FIELDS(test))
PLATFORM_REGISTER(PlatformFriction, platform::Behaviour, FIELDS(platformphysics))

namespace {

// The simple switches' reach; strict, like the lift switch's.
constexpr float kReach = 5;

bool DogNear(const Transform& self, const Ref<GameObject>& tuvo) {
    return Vector3::Distance(self.position(), tuvo->transform().position()) < kReach;
}

} // namespace

void powerSwitchSimple::OnStart() {
    tuvo = GameObject::Find("TUVO");
    player = GameObject::Find("Player");
    reset_.Find();
}

void powerSwitchSimple::OnUpdate() {
    if (reset_.noOneCanSee()) isOn = false;
    if (DogNear(transform(), tuvo) && platform::TouchControls::GetButtonDown("Zap")) isOn = !isOn;
    greenLight->SetActive(isOn);
    power->SetActive(isOn);
    receiverPower->SetActive(isOn);
    redLight->SetActive(!isOn);
}

void switchFlap::OnStart() {
    tuvo = GameObject::Find("TUVO");
    player = GameObject::Find("Player");
    reset_.Find();
}

void switchFlap::OnUpdate() {
    if (reset_.noOneCanSee()) isOn = false;
    if (DogNear(transform(), tuvo)) {
        const bool wasOn = isOn;
        const bool press = platform::TouchControls::GetButtonDown("Zap");
        if (!wasOn && press && canSwitch) {
            isOn = true;
            canSwitch = false;
        }
        if (wasOn && press && canSwitch) isOn = false;
    }
    if (platform::TouchControls::GetButtonUp("Zap")) canSwitch = true;
    greenButton->SetActive(isOn);
    receiver->SetActive(isOn);
    electricity->SetActive(isOn);
    redButton->SetActive(!isOn);
}

void liftGears::OnUpdate() {
    const float e = Vector3::Distance(elevator->transform().position(), liftstart->transform().position());
    if (e < 1) spin = false;
    if (e > 1 && e < traveldistance) spin = true;
    if (spin) TurnGear(gameObject(), Vector3::left(), speed);
}

void powershift::OnStart() {
    tuvo = GameObject::Find("TUVO");
}

void powershift::OnUpdate() {
    const float t = Vector3::Distance(transform().position(), tuvo->transform().position());
    if (t < 1.5f) tuvoison = true;
    if (t > 1.5f) tuvoison = false;
}

void liftChecker::OnTriggerHold(platform::Collider& other) {
    if (other.CompareTag("cageIdentifier")) canlift = true;
}

void liftChecker::OnTriggerEnd(platform::Collider& other) {
    if (other.CompareTag("cageIdentifier")) canlift = false;
}
