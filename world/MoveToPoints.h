#pragma once
#include <vector>

#include "platform/Prelude.h"

// The way-point platform: a kinematic body that travels from way point to way point at `speed`, waiting
// `delay` seconds at each. Way points are its children tagged "Waypoint", left in place in the world. The
// arrival test runs once a frame with a radius of 0.3, so a step of 0.6 or more can swing about a way
// point for ever.
class MoveToPoints : public Behaviour {
public:
    enum class type { PlayOnce = 0, Loop = 1, PingPong = 2 };

    float speed = 0;
    float delay = 0;
    type movementType = type::PlayOnce;
    int currentWp = 0;
    float arrivalTime = 0;
    bool forward = true;
    bool arrived = false;
    std::vector<Ref<Transform>> waypoints;

    void OnCreated() override;
    void OnStep() override;
    void OnUpdate() override;

private:
    void NextWaypoint();
};

// The drop-in piece: starts 10.3 above its place (in its parent's space) and eases down into it.
class moving : public Behaviour {
public:
    Vector3 gotoPos;

    void OnStart() override;
    void OnUpdate() override;
};
