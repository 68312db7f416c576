/*
 * Decides in each frame whose child the hero is. The contact callbacks only set flags, and
 * OnUpdate turns them into parents; its later sections override the earlier ones, so the last
 * SetParent of a frame wins.
 */
#include "world/platformHolder.h"

#include "platform/input/TouchControls.h"
#include "platform/physics/Contact.h"

PLATFORM_REGISTER(platformHolder, platform::Behaviour,
                  FIELDS(player, zMains, playerIsMine, myCrate, acceptsCrates, crateIsMine, isCrate, myLift))

namespace {
// Limits which holders may hand the hero back, so a distant one does not pull him off the platform
// he is riding.
constexpr float kNear = 20;
} // namespace

void platformHolder::OnStart() {
    player = GameObject::Find("Player");
    zMains = GameObject::Find("Z_MAINS");
}

void platformHolder::OnUpdate() {
    Transform& hero = player->transform();
    const float d = Vector3::Distance(hero.position(), transform().position());
    // The raw axis is needed because section 4 compares with exactly 1 and -1.
    const float h = platform::TouchControls::GetAxisRaw("Horizontal");
    // 1.
    if (isCrate && myLift) {
        const auto& lift = myLift->Need<platformHolder>();
        if (lift.crateIsMine && lift.acceptsCrates) {
            if (playerIsMine)
                hero.SetParent(&transform());
            else if (d < kNear)
                hero.SetParent(&zMains->transform());
        }
    }
    // 2.
    if (acceptsCrates) myCrate->transform().SetParent(crateIsMine ? &transform() : nullptr);
    // 3. A hero taken away while he was its child (a respawn far off) is given back too, or he would
    // travel with it wherever he is.
    if (playerIsMine)
        hero.SetParent(&transform());
    else if ((d < kNear && !isCrate) || (d >= kNear && hero.parent() == &transform()))
        hero.SetParent(&zMains->transform());
    // 4. Only the stick pushed all the way.
    if (h == 1 || h == -1) hero.SetParent(&zMains->transform());
    // 5.
    if (platform::TouchControls::GetButton("Jump")) playerIsMine = false;
}

void platformHolder::OnContactHold(const platform::Contact& contact) {
    const GameObject& other = contact.gameObject();
    // Set again in each hold call, so a hero still touching after a jump press is claimed once
    // more.
    if (other.CompareTag("Player")) playerIsMine = true;
    if (other.CompareTag("Pickup")) crateIsMine = true;
}

void platformHolder::OnContactEnd(const platform::Contact& contact) {
    const GameObject& other = contact.gameObject();
    // His parent does not change here; the next OnUpdate sees the cleared flag and hands him over.
    if (other.CompareTag("Player")) playerIsMine = false;
    if (other.CompareTag("Pickup")) crateIsMine = false;
}
