/*
 * Tests whether a character stands on something solid, and builds one probe for a character that
 * has none. Nothing is kept between calls: the caller owns the probe list and receives the slope
 * through its own variable.
 */
#include "hero/FloorProbes.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

Transform& FloorProbes::MakeDefault(GameObject& character) {
    Transform& t = character.transform();
    GameObject* checks = GameObject::Create("FloorChecks", &t);
    checks->transform().SetPosition(t.position());
    GameObject* check = GameObject::Create("Check1", &checks->transform());
    check->transform().SetPosition(t.position());
    Debug::Warning("No 'floorChecks' assigned to PlayerMove script, so a single floorcheck has been created",
                   &character);
    return checks->transform();
}

bool FloorProbes::IsGrounded(GameObject& character, const std::vector<Ref<Transform>>& probes,
                             float slopeLimit, float slideAmount, float& slope) {
    // The extent is half the height, so a collider 2 high gives a ray of 1.05: from a probe at its
    // centre it reaches just past the feet.
    const float length = character.Need<platform::Collider>().bounds().extents.y + 0.05f;
    for (const Ref<Transform>& probe : probes) {
        platform::RaycastHit hit;
        if (!platform::Physics::Raycast(probe->position(), Vector3::down(), &hit, length)) continue;
        if (hit.collider->isTrigger) continue;
        slope = Vector3::Angle(hit.normal, Vector3::up());
        // Steep ground still counts as grounded; the push only makes the character slide.
        if (slope > slopeLimit && !hit.collider->CompareTag("Pushable"))
            character.Need<platform::Rigidbody>().AddForce(Vector3(0, -slideAmount, 0));
        return true;
    }
    return false;
}
