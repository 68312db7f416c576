#pragma once
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"

namespace platform {

class PhysicsWorld;

// Adds a force every physics step to the body on the same object.
class ConstantForce : public Component {
public:
    Vector3 force;
    Vector3 relativeForce;
    Vector3 torque;
    Vector3 relativeTorque;
    ~ConstantForce() override;

protected:
    void Attached() override;
    void LiveChanged(bool live) override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
};

} // namespace platform
