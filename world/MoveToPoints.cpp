/*
 * Moves a platform along collected way points and eases a separate piece into place. OnCreated
 * builds the list and checks the index, OnStep moves the body in physics time, and OnUpdate
 * detects arrival and picks the next index. The arrived flag passes control between them: while it
 * is set, OnStep stands still and OnUpdate waits out the delay.
 */
#include "world/MoveToPoints.h"

#include <string>

#include "platform/physics/Rigidbody.h"

PLATFORM_REGISTER(MoveToPoints, platform::Behaviour,
                  FIELDS(speed, delay, movementType, currentWp, arrivalTime, forward, arrived, waypoints))
PLATFORM_REGISTER(moving, platform::Behaviour, FIELDS(gotoPos))

namespace {
constexpr float kArrivalRadius = 0.3f;
} // namespace

void MoveToPoints::OnCreated() {
    auto* body = gameObject().GetComponent<platform::Rigidbody>();
    if (!body) body = gameObject().AddComponent<platform::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    body->interpolation = 1;
    waypoints.clear();
    for (Transform* child : transform().children())
        if (child->gameObject().CompareTag("Waypoint")) waypoints.emplace_back(child);
    if (waypoints.empty())
        Debug::Error("MoveToPoints found no way points: add them as child objects tagged \"Waypoint\"",
                     &gameObject());
    const int type = static_cast<int>(movementType);
    // A stored number outside the enum, such as 7, would match no case in NextWaypoint and leave
    // the index unchanged.
    if (type < 0 || type > 2) {
        Debug::Error("MoveToPoints: movementType " + std::to_string(type) +
                         " is none of PlayOnce (0), Loop (1), PingPong (2); it plays once",
                     &gameObject());
        movementType = type::PlayOnce;
    }
    if (!waypoints.empty() && (currentWp < 0 || currentWp >= static_cast<int>(waypoints.size()))) {
        Debug::Error("MoveToPoints: currentWp " + std::to_string(currentWp) +
                         " is no way point; it starts at 0",
                     &gameObject());
        currentWp = 0;
    }
    // Must follow the collection above; points still parented would travel with the platform and
    // stay out of reach.
    transform().DetachChildren();
}

void MoveToPoints::OnStep() {
    if (arrived || waypoints.empty()) return;
    auto& body = gameObject().Need<platform::Rigidbody>();
    const Vector3 toward = (waypoints[currentWp]->position() - body.position()).normalized();
    // At speed 5 and a 0.02 s step this moves 0.1, whatever distance remains.
    body.MovePosition(body.position() + toward * speed * Time::fixedDeltaTime());
}

void MoveToPoints::OnUpdate() {
    if (waypoints.empty()) return;
    if (arrived) {
        if (Time::time() > arrivalTime + delay) {
            NextWaypoint();
            arrived = false;
        }
    } else if (Vector3::Distance(transform().position(), waypoints[currentWp]->position()) < kArrivalRadius) {
        arrivalTime = Time::time();
        arrived = true;
    }
}

void MoveToPoints::NextWaypoint() {
    const int count = static_cast<int>(waypoints.size());
    switch (movementType) {
    case type::PlayOnce:
        // Switched off at the last point; the index stays a valid one.
        if (currentWp + 1 == count)
            SetEnabled(false);
        else
            ++currentWp;
        break;
    case type::Loop:
        currentWp = currentWp + 1 == count ? 0 : currentWp + 1;
        break;
    case type::PingPong:
        // A single way point has nowhere else to go: the platform waits there.
        if (count == 1) break;
        // The ends override forward, so from 0 three points run 0, 1, 2, 1, 0; in between, the
        // flag decides.
        if (currentWp == count - 1) {
            forward = false;
            --currentWp;
        } else if (currentWp == 0) {
            forward = true;
            currentWp = 1;
        } else {
            currentWp += forward ? 1 : -1;
        }
        break;
    }
}

void moving::OnStart() {
    // Read before the next line overwrites it; the start is the fixed local point (0, 10.3, 0),
    // not an offset from gotoPos.
    gotoPos = transform().localPosition();
    transform().SetLocalPosition(Vector3(0, 10.3f, 0));
}

void moving::OnUpdate() {
    // Covers a share of the remaining gap, 1.6% in a 0.02 s frame, so the piece slows as it nears.
    transform().SetLocalPosition(
        Vector3::Lerp(transform().localPosition(), gotoPos, 0.8f * Time::deltaTime()));
}
