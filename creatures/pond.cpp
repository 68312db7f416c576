/*
 * Turns trigger callbacks into three sight flags and passes the swimming sheep's object, animator
 * and root on to the fish in the list. Objects are told apart by name or tag, and a flag keeps its
 * value between callbacks.
 */
#include "creatures/pond.h"

#include "creatures/fish.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"

PLATFORM_REGISTER(pond, platform::Behaviour, FIELDS(fishes, sheepInSight, corvelInSight, dragonFlyInSight))

void pond::OnTriggerHold(platform::Collider& other) {
    GameObject& inside = other.gameObject();
    if (inside.name == "SwimSheep") {
        sheepInSight = true;
        Transform* body = inside.transform().Find("SheepBody");
        if (!body) platform::ThrowMissingReference("SheepBody");
        Transform* root = body->Find("Sheep_Ctrl_Main");
        if (!root) platform::ThrowMissingReference("Sheep_Ctrl_Main");
        auto& anim = body->gameObject().Need<platform::Animator>();
        // An empty list or an unset first entry skips the whole hand-over; unset entries further
        // on are skipped one by one.
        if (!fishes.empty() && fishes.front()) {
            // A copy: a fish may be added or removed while the list is handed round.
            const std::vector<Ref<GameObject>> school = fishes;
            for (const Ref<GameObject>& f : school) {
                fish* one = f ? f->GetComponent<fish>() : nullptr;
                if (!one) continue;
                one->mySheep = &inside;
                one->sheepAnim = &anim;
                one->sheepRoot = &root->gameObject();
            }
        }
    } else {
        // Whatever else stays inside hides the sheep until the sheep is reported again.
        sheepInSight = false;
    }
    // Tested apart from the name chain above, so the hero or the dragonfly sets its own flag and
    // clears the sheep's in the same call.
    if (inside.CompareTag("Player")) corvelInSight = true;
    if (inside.name == "DragonFly") dragonFlyInSight = true;
}

void pond::OnTriggerEnd(platform::Collider& other) {
    GameObject& leaving = other.gameObject();
    if (leaving.name == "SwimSheep") sheepInSight = false;
    if (leaving.CompareTag("Player")) corvelInSight = false;
    if (leaving.name == "DragonFly") dragonFlyInSight = false;
}
